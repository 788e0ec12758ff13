// Soft lit surface for scenery: wrap lighting (_Wrap, 0..1) so the side away
// from the sun never goes dark, and a sky/ground ambient: the ambient colour
// from above, tinted by _GroundTint from below.
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUV;
in vec4 vColor;

uniform vec4 _Color;
uniform vec4 _GroundTint;
uniform sampler2D _MainTex;
uniform float _Glossiness;
uniform float _Wrap;
uniform vec3 fw_LightDirection;
uniform vec4 fw_LightColor;
uniform vec4 fw_AmbientColor;
uniform vec3 fw_CameraPosition;

out vec4 fragColor;

void main() {
  vec4 albedo = texture(_MainTex, vUV) * _Color * vColor;
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 l = -normalize(fw_LightDirection);
  float ndl = max((dot(n, l) + _Wrap) / (1.0 + _Wrap), 0.0);
  vec3 hemi = mix(_GroundTint.rgb, vec3(1.0), n.y * 0.5 + 0.5);
  vec3 v = normalize(fw_CameraPosition - vWorld);
  vec3 h = normalize(l + v);
  float gloss = clamp(_Glossiness, 0.0, 1.0);
  float specular = gloss > 0.0 ? pow(max(dot(n, h), 0.0), mix(8.0, 96.0, gloss)) * gloss : 0.0;
  vec3 c = albedo.rgb * (fw_AmbientColor.rgb * hemi * 1.05 + fw_LightColor.rgb * ndl * 0.72) +
           fw_LightColor.rgb * specular * 0.35;
  fragColor = vec4(c, albedo.a);
}

// Lit surface: albedo (_MainTex x _Color x vertex colour) lit by the
// directional light (Lambert) and the ambient, with a soft highlight whose
// strength and tightness follow _Glossiness (0..1).
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUV;
in vec4 vColor;

uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Glossiness;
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
  float ndl = max(dot(n, l), 0.0);
  vec3 v = normalize(fw_CameraPosition - vWorld);
  vec3 h = normalize(l + v);
  float gloss = clamp(_Glossiness, 0.0, 1.0);
  float specular = gloss > 0.0 ? pow(max(dot(n, h), 0.0), mix(8.0, 96.0, gloss)) * gloss * ndl : 0.0;
  vec3 c = albedo.rgb * (fw_AmbientColor.rgb + fw_LightColor.rgb * ndl) +
           fw_LightColor.rgb * specular * 0.5;
  fragColor = vec4(c, albedo.a);
}

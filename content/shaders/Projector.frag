// Projector: _ShadowTex x _Color laid over the receiver inside the volume,
// fading towards the far plane and on surfaces turned away from the
// projector. Use with additive or alpha blending and zWrite off.
in vec4 vProj;
in vec3 vNormal;

uniform sampler2D _ShadowTex;
uniform vec4 _ShadowTex_ST;
uniform vec4 _Color;
uniform vec4 _ProjectorDir;

out vec4 fragColor;

void main() {
  if (vProj.w <= 0.0) discard;
  vec3 p = vProj.xyz / vProj.w;
  if (any(lessThan(p, vec3(0.0))) || any(greaterThan(p, vec3(1.0)))) discard;
  float facing = dot(normalize(vNormal), -normalize(_ProjectorDir.xyz));
  if (facing <= 0.0) discard;
  vec4 c = texture(_ShadowTex, p.xy * _ShadowTex_ST.xy + _ShadowTex_ST.zw) * _Color;
  fragColor = vec4(c.rgb, c.a * (1.0 - p.z) * facing);
}

// Particle: soft round dot (or _MainTex) x per-particle colour x _TintColor.
in vec2 vUV;
in vec4 vColor;

uniform vec4 _TintColor;
uniform sampler2D _MainTex;

out vec4 fragColor;

void main() {
  vec4 tint = _TintColor.a > 0.0 ? _TintColor : vec4(1.0);
  fragColor = texture(_MainTex, vUV) * vColor * tint;
}

// Particle: soft round dot (or _MainTex) x per-particle colour x _TintColor.
in vec2 vUV;
in vec4 vColor;

uniform vec4 _TintColor;
uniform sampler2D _MainTex;

out vec4 fragColor;

void main() {
  vec4 tint = _TintColor.a > 0.0 ? _TintColor : vec4(1.0);
  // A soft round edge, so a particle reads as a dot and never as a square.
  float r = length(vUV * 2.0 - 1.0);
  float round = 1.0 - smoothstep(0.45, 1.0, r);
  fragColor = texture(_MainTex, vUV) * vColor * tint * round;
}

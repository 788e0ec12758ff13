// Soft round shadow: _Color with alpha falling off smoothly towards the rim.
in vec2 vUV;

uniform vec4 _Color;

out vec4 fragColor;

void main() {
  float r = length(vUV - vec2(0.5)) * 2.0;
  float a = (1.0 - smoothstep(0.15, 1.0, r)) * _Color.a;
  fragColor = vec4(_Color.rgb, a);
}

// Sprite: the sprite's texture x the renderer's colour (vertex colour) x _Color.
in vec2 vUV;
in vec4 vColor;

uniform vec4 _Color;
uniform sampler2D _MainTex;

out vec4 fragColor;

void main() {
  vec4 c = texture(_MainTex, vUV) * _Color * vColor;
  if (c.a <= 0.0) discard;
  fragColor = c;
}

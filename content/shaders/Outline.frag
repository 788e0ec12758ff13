// Inverted-hull outline: one flat colour.
uniform vec4 _Color;

out vec4 fragColor;

void main() {
  fragColor = _Color;
}

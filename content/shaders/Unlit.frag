// Unlit: _MainTex x _Color x vertex colour, no lighting.
in vec2 vUV;
in vec4 vColor;

uniform vec4 _Color;
uniform sampler2D _MainTex;

out vec4 fragColor;

void main() {
  fragColor = texture(_MainTex, vUV) * _Color * vColor;
}

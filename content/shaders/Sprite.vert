// Sprite: vertex stage (a textured quad tinted by its vertex colour).
layout(location = 0) in vec3 fw_Position;
layout(location = 2) in vec2 fw_UV;
layout(location = 3) in vec4 fw_Color;

uniform mat4 fw_ObjectToWorld;
uniform mat4 fw_MatrixVP;
uniform vec4 _MainTex_ST;

out vec2 vUV;
out vec4 vColor;

void main() {
  vUV = fw_UV * _MainTex_ST.xy + _MainTex_ST.zw;
  vColor = fw_Color;
  gl_Position = fw_MatrixVP * (fw_ObjectToWorld * vec4(fw_Position, 1.0));
}

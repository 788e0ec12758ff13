// Paintable part: vertex stage (as the lit surface). GL 3.3 core and GLES 3.0.
layout(location = 0) in vec3 fw_Position;
layout(location = 1) in vec3 fw_Normal;
layout(location = 2) in vec2 fw_UV;
layout(location = 3) in vec4 fw_Color;

uniform mat4 fw_ObjectToWorld;
uniform mat4 fw_MatrixVP;
uniform mat3 fw_NormalMatrix;
uniform vec4 _MainTex_ST;

out vec3 vNormal;
out vec3 vWorld;
out vec2 vUV;
out vec4 vColor;

void main() {
  vec4 world = fw_ObjectToWorld * vec4(fw_Position, 1.0);
  vWorld = world.xyz;
  vNormal = fw_NormalMatrix * fw_Normal;
  vUV = fw_UV * _MainTex_ST.xy + _MainTex_ST.zw;
  vColor = fw_Color;
  gl_Position = fw_MatrixVP * world;
}

// Sky dome: passes the world position so the gradient follows the view direction.
layout(location = 0) in vec3 fw_Position;

uniform mat4 fw_ObjectToWorld;
uniform mat4 fw_MatrixVP;

out vec3 vWorld;

void main() {
  vec4 world = fw_ObjectToWorld * vec4(fw_Position, 1.0);
  vWorld = world.xyz;
  gl_Position = fw_MatrixVP * world;
}

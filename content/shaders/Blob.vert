// Soft round shadow under an object: a quad whose texture coordinates give
// the distance from its centre.
layout(location = 0) in vec3 fw_Position;
layout(location = 2) in vec2 fw_UV;

uniform mat4 fw_ObjectToWorld;
uniform mat4 fw_MatrixVP;

out vec2 vUV;

void main() {
  vUV = fw_UV;
  gl_Position = fw_MatrixVP * (fw_ObjectToWorld * vec4(fw_Position, 1.0));
}

// Inverted-hull outline: the mesh pushed out along its normals by _Width
// (world units), drawn with front faces culled so only the rim shows.
layout(location = 0) in vec3 fw_Position;
layout(location = 1) in vec3 fw_Normal;

uniform mat4 fw_ObjectToWorld;
uniform mat4 fw_MatrixVP;
uniform mat3 fw_NormalMatrix;
uniform float _Width;

void main() {
  vec4 world = fw_ObjectToWorld * vec4(fw_Position, 1.0);
  vec3 n = fw_NormalMatrix * fw_Normal;
  float len = length(n);
  if (len > 1e-6) world.xyz += n / len * _Width;
  gl_Position = fw_MatrixVP * world;
}

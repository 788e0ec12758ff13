// Projector: vertex stage. The receiver's geometry again, with its position
// in the projector's volume ([0,1]^3 after the divide).
layout(location = 0) in vec3 fw_Position;
layout(location = 1) in vec3 fw_Normal;

uniform mat4 fw_ObjectToWorld;
uniform mat4 fw_MatrixVP;
uniform mat3 fw_NormalMatrix;
uniform vec4 _ProjectorC0;
uniform vec4 _ProjectorC1;
uniform vec4 _ProjectorC2;
uniform vec4 _ProjectorC3;

out vec4 vProj;
out vec3 vNormal;

void main() {
  vec4 world = fw_ObjectToWorld * vec4(fw_Position, 1.0);
  vProj = mat4(_ProjectorC0, _ProjectorC1, _ProjectorC2, _ProjectorC3) * world;
  vNormal = fw_NormalMatrix * fw_Normal;
  gl_Position = fw_MatrixVP * world;
  // A hair towards the camera, so the second pass over the same surface wins the depth test.
  gl_Position.z -= 2e-5 * gl_Position.w;
}

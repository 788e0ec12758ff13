#pragma once
// Shader: a GLSL program from content/shaders/NAME.vert and NAME.frag. The
// sources carry no #version line: the backend adds "#version 330 core" on
// desktop GL or "#version 300 es" with high precision on GLES, so one source
// serves both (use `in`/`out`, `texture()`, `layout(location = N)`).
//
// What the renderer provides to every shader:
//   attributes  layout(location=0) in vec3 fw_Position; 1: vec3 fw_Normal;
//               2: vec2 fw_UV; 3: vec4 fw_Color (white when the mesh has none)
//   uniforms    mat4 fw_ObjectToWorld, fw_MatrixVP; mat3 fw_NormalMatrix;
//               vec3 fw_LightDirection (the way the light travels, world space);
//               vec4 fw_LightColor (colour x intensity; black without a light);
//               vec4 fw_AmbientColor; vec3 fw_CameraPosition; vec4 fw_Time (t, t/20, sin t, cos t)
//   materials   each property as a uniform of the same name: vec4 for colours
//               and vectors, float, sampler2D for a texture plus vec4 NAME_ST
//               (xy scale, zw offset). An unset sampler reads white.
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class Shader : public Object {
 public:
  Shader(std::string name, std::string vertexSource, std::string fragmentSource);

  /// The shader NAME from the content folder (cached by name). Null and one
  /// error line when a source file is missing.
  static std::shared_ptr<Shader> Find(const std::string& name);
  /// A built-in shader that draws magenta: what a material without a usable
  /// shader is drawn with, so faults show on screen instead of crashing.
  static std::shared_ptr<Shader> fallback();
  /// Forgets cached shaders (content folder changed).
  static void ClearCache();

  const std::string& vertexSource() const { return vertex_; }
  const std::string& fragmentSource() const { return fragment_; }
  /// What the backend puts before each source for GL 3.3 core or GLES 3.0.
  static std::string Preamble(bool gles);

 private:
  std::string vertex_;
  std::string fragment_;
};

}  // namespace engine

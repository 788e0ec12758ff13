/*
 * Finds shaders by name, reading a vertex and a fragment source from the content folder and
 * keeping the pair in one process-wide map. A lookup tries the map first, then checks the name,
 * then reads the disk. Clearing the map drops only its own references, so shaders held elsewhere
 * live on.
 */
#include "engine/render/Shader.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/assets/ContentFile.h"
#include "engine/core/Debug.h"
#include "engine/services/Application.h"

namespace engine {
namespace {
std::map<std::string, std::shared_ptr<Shader>>& Cache() {
  static std::map<std::string, std::shared_ptr<Shader>> c;
  return c;
}

bool ReadText(const std::filesystem::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

bool SafeName(const std::string& name) {
  // Shader names come from content: the content path rule keeps them inside
  // content/shaders, and the names keep to plain characters.
  if (!ContentFile::IsSafePath("shaders/" + name + ".vert")) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/' ||
          c == '.'))
      return false;
  return true;
}
}  // namespace

Shader::Shader(std::string name, std::string vs, std::string fs)
    : Object(std::move(name)), vertex_(std::move(vs)), fragment_(std::move(fs)) {}

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
  // The content folder is part of the key, so one name under two folders gives two entries.
  auto key = Application::contentPath() + "|" + name;
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  if (!SafeName(name)) {
    Debug::LogError("Shader '" + name + "': not a valid shader name");
    return nullptr;
  }
  auto dir = std::filesystem::path(Application::contentPath()) / "shaders";
  std::string vs, fs;
  // Both files must be readable. A failure is not cached, so the next call tries the disk and logs
  // again.
  if (!ReadText(dir / (name + ".vert"), vs) || !ReadText(dir / (name + ".frag"), fs)) {
    Debug::LogError("Shader '" + name + "' not found: expected " +
                    (dir / (name + ".vert")).string() + " and .frag");
    return nullptr;
  }
  auto s = std::make_shared<Shader>(name, std::move(vs), std::move(fs));
  cache[key] = s;
  return s;
}

std::shared_ptr<Shader> Shader::fallback() {
  // Needs no content files and lives outside the cache, so ClearCache does not affect it.
  static auto s = std::make_shared<Shader>(
      "Hidden/Fallback",
      "layout(location = 0) in vec3 fw_Position;\n"
      "uniform mat4 fw_ObjectToWorld;\nuniform mat4 fw_MatrixVP;\n"
      "void main() { gl_Position = fw_MatrixVP * (fw_ObjectToWorld * vec4(fw_Position, 1.0)); }\n",
      "out vec4 fragColor;\nvoid main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }\n");
  return s;
}

void Shader::ClearCache() {
  Cache().clear();
}

// GLSL wants #version before any other statement, so this text must come first. GLES fragment
// shaders have no default float precision, hence the extra lines.
std::string Shader::Preamble(bool gles) {
  return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n#define FW_GLES 1\n"
              : "#version 330 core\n";
}

}  // namespace engine

/*
 * Builds materials from JSON text and shares one instance per file. Load resolves the path,
 * returns a cached material if there is one, and otherwise reads the file and hands its text to
 * FromJson. FromJson creates the material first and then applies one key at a time, so a rejected
 * key costs an error line but not the material.
 */
#include "engine/render/Material.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/assets/ContentFile.h"
#include "engine/core/Debug.h"
#include "engine/render/Texture2D.h"
#include "engine/services/Application.h"

namespace engine {
namespace {
// The cache holds strong references, so a loaded material stays alive until ClearCache even when
// no renderer uses it.
std::map<std::string, std::shared_ptr<Material>>& Cache() {
  static std::map<std::string, std::shared_ptr<Material>> c;
  return c;
}

// A finite number that fits a float (a wider one would be undefined to convert).
bool Float(const nlohmann::json& e, float& out) {
  if (!e.is_number()) return false;
  double d = e.get<double>();
  // 1e39 is a finite double but lies above the float maximum of about 3.4e38, so it is refused
  // here, and out keeps its old value.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

// Accepts an array of lo to hi numbers. A bad element stops the loop with out partly filled, so
// callers may read out only after true.
bool Numbers(const nlohmann::json& j, std::size_t lo, std::size_t hi, std::vector<float>& out) {
  if (!j.is_array() || j.size() < lo || j.size() > hi) return false;
  out.clear();
  for (auto& e : j) {
    float f = 0;
    if (!Float(e, f)) return false;
    out.push_back(f);
  }
  return true;
}
}  // namespace

Material::Material(std::shared_ptr<Shader> shader, std::string name)
    : Object(std::move(name)), shader_(std::move(shader)) {}

// The copy points at the same shader object, but its queue, blend, cull and depth-write settings
// can then change without affecting the source.
Material::Material(const Material& o)
    : Object(o),
      shader_(o.shader_),
      props_(o.props_),
      renderQueue_(o.renderQueue_),
      blend_(o.blend_),
      cull_(o.cull_),
      zWrite_(o.zWrite_) {}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
  props_.SetTexture(name, std::move(t));
}
std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
  return props_.GetTexture(name);
}

std::shared_ptr<Material> Material::Load(const std::string& path) {
  std::filesystem::path file;
  std::string why;
  if (!ContentFile::Resolve(path, file, why)) {
    Debug::LogError("Material '" + path + "' could not be loaded: " + why);
    return nullptr;
  }
  // Normalising makes "a/../b.json" and "b.json" one key. It works on the text of the path alone,
  // so two links to one file still count as two materials.
  auto key = file.lexically_normal().string();
  auto& cache = Cache();
  // A hit never rereads the file; edits on disk show up only after ClearCache.
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Debug::LogError("Material '" + file.string() + "' could not be loaded: no such file");
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  auto m = FromJson(text.str(), file.string());
  // Only successes are cached, so a file that failed is tried again on the next Load.
  if (m) {
    std::string stem = file.filename().string();
    // Cuts at the first dot, not the last: "brick.material.json" gives the name "brick".
    if (auto dot = stem.find('.'); dot != std::string::npos) stem.resize(dot);
    m->name(stem);
    cache[key] = m;
  }
  return m;
}

// Materials still held elsewhere live on, but the next Load of their path builds a separate
// instance, so old and new users no longer share changes.
void Material::ClearCache() {
  Cache().clear();
}

std::shared_ptr<Material> Material::FromJson(const std::string& text, const std::string& source) {
  // The last argument turns parse exceptions off; a syntax error comes back as a discarded value,
  // tested below.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  // Only logs. Each caller decides whether to give up or carry on with the next key.
  auto fail = [&](const std::string& pointer, const std::string& why) {
    Debug::LogError("Material '" + source + "' at " + pointer + ": " + why);
  };
  if (j.is_discarded() || !j.is_object()) {
    fail("/", "expected a JSON object");
    return nullptr;
  }
  // Stays null when the key is missing or not a string; the material is built all the same.
  std::shared_ptr<Shader> shader;
  if (j.contains("shader")) {
    if (!j["shader"].is_string()) {
      fail("/shader", "expected a shader name");
    } else {
      shader = Shader::Find(j["shader"].get<std::string>());
    }
  } else {
    fail("/shader", "missing; the material draws with the fallback shader");
  }
  // From here on the member defaults (queue 2000, opaque, back culling, depth writes on) stand for
  // whatever the JSON leaves out.
  auto m = std::make_shared<Material>(shader);
  if (j.contains("renderQueue")) {
    if (j["renderQueue"].is_number_integer())
      m->renderQueue(j["renderQueue"].get<int>());
    else
      fail("/renderQueue", "expected an integer");
  }
  if (j.contains("blend")) {
    auto& b = j["blend"];
    std::string s = b.is_string() ? b.get<std::string>() : "";
    if (s == "opaque") {
      m->blend(BlendMode::Opaque);
    } else if (s == "alpha" || s == "additive") {
      // The transparent queue is 3000, above the 2500 limit in transparent(). A file that gives
      // queue 2000 with "alpha" keeps 2000 and so is not sorted as transparent.
      m->blend(s == "alpha" ? BlendMode::Alpha : BlendMode::Additive);
      // A blended material without its own queue draws in the transparent pass.
      if (!j.contains("renderQueue")) m->renderQueue(kTransparentQueue);
    } else {
      fail("/blend", "expected \"opaque\", \"alpha\" or \"additive\"");
    }
  }
  if (j.contains("cull")) {
    auto& c = j["cull"];
    std::string s = c.is_string() ? c.get<std::string>() : "";
    if (s == "back")
      m->cull(CullMode::Back);
    else if (s == "front")
      m->cull(CullMode::Front);
    else if (s == "off")
      m->cull(CullMode::Off);
    else
      fail("/cull", "expected \"back\", \"front\" or \"off\"");
  }
  if (j.contains("zWrite")) {
    if (j["zWrite"].is_boolean())
      m->zWrite(j["zWrite"].get<bool>());
    else
      fail("/zWrite", "expected true or false");
  }
  if (j.contains("properties")) {
    auto& props = j["properties"];
    if (!props.is_object()) {
      fail("/properties", "expected an object of named values");
    } else {
      // One buffer serves colours, scales and offsets. Numbers overwrites it, so each result must
      // be stored before the next call.
      std::vector<float> n;
      for (auto& [name, v] : props.items()) {
        std::string ptr = "/properties/" + name;
        float f = 0;
        if (v.is_number()) {
          if (Float(v, f))
            m->SetFloat(name, f);
          else
            fail(ptr, "number out of range");
        } else if (Numbers(v, 3, 4, n)) {
          // Three numbers get alpha 1: [1, 0.5, 0] is stored as (1, 0.5, 0, 1). Plain vectors take
          // this path too.
          m->SetColor(name, Color(n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.0f));
        } else if (v.is_object() && v.contains("texture")) {
          // Skips the whole entry, including its scale and offset.
          if (!v["texture"].is_string()) {
            fail(ptr + "/texture", "expected a texture path");
            continue;
          }
          auto tex = Texture2D::Load(v["texture"].get<std::string>());
          // When the texture fails to load, null is passed on to SetTexture, and scale and offset
          // are still applied.
          if (tex) tex->Apply();
          m->SetTexture(name, tex);
          if (v.contains("scale")) {
            if (Numbers(v["scale"], 2, 2, n))
              m->SetTextureScale(name, {n[0], n[1]});
            else
              fail(ptr + "/scale", "expected 2 numbers");
          }
          if (v.contains("offset")) {
            if (Numbers(v["offset"], 2, 2, n))
              m->SetTextureOffset(name, {n[0], n[1]});
            else
              fail(ptr + "/offset", "expected 2 numbers");
          }
        } else {
          fail(ptr, "expected a number, 3 or 4 numbers, or {\"texture\": path}");
        }
      }
    }
  }
  return m;
}

}  // namespace engine

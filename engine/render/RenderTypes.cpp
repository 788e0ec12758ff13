/*
 * Connects the render types to two registries: content names and fields go to TypeRegistry, and
 * file suffixes go to AssetDatabase together with loader functions. RegisterRenderTypes runs
 * Register once per process, and the loaders it leaves behind do the work later, when an asset is
 * asked for. The mesh and sprite loaders pick a path by suffix and hand JSON files to
 * ProceduralMesh or DescribedSprite. Both report bad values through the source's reader and signal
 * failure with a null pointer.
 */
#include "engine/render/RenderTypes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <string_view>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/GltfLoader.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Projector.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

// Case-sensitive suffix test. The length check must come first: for "a.glb" (5) and ".mesh.json"
// (10) the subtraction would wrap round and compare would throw.
bool EndsWith(const std::string& s, const char* tail) {
  std::string t(tail);
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// A sprite described in JSON: {"texture": content path of a PNG, "border":
// [left, bottom, right, top] in texture pixels (for sliced UI images),
// "pixelsPerUnit": n}. One error line per bad value; a bad border or size is
// left at its default, a texture that cannot be loaded gives no sprite.
std::shared_ptr<Sprite> DescribedSprite(const AssetSource& src) {
  auto doc = src.ReadJson();
  if (!doc) return nullptr;
  const Json& j = *doc;
  ContentReader& r = src.reader;
  // Tested left to right, so "texture" is looked up only in an object and read only once it is
  // known to be there.
  if (!j.is_object() || !j.contains("texture") || !j["texture"].is_string()) {
    r.Error("expected {\"texture\": content path of a PNG, ...}");
    return nullptr;
  }
  // An unknown key is reported but does not stop the load; the sprite is still made from the keys
  // that are valid.
  for (const auto& [key, value] : j.items())
    if (key != "texture" && key != "border" && key != "pixelsPerUnit")
      r.ErrorAt(key, "unknown key (expected texture, border or pixelsPerUnit)");
  std::shared_ptr<Texture2D> texture;
  {
    // The braces end this scope right after the load, before the other keys are checked. The
    // reader is passed on to the nested load.
    auto at = r.Enter("texture");
    texture = src.database.Load<Texture2D>(j["texture"].get<std::string>(), &r);
  }
  // Sprite::Create turns a null texture into a white sprite, so a failed load has to stop here or
  // it would look like a success.
  if (!texture) return nullptr;
  float ppu = 100;
  if (j.contains("pixelsPerUnit")) {
    const Json& v = j["pixelsPerUnit"];
    // Both limits are excluded. Sprite::size divides by this value: a picture 400 pixels wide is 4
    // units wide at 100 and 2 units at 200.
    if (v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() > 0 &&
        v.get<double>() < 1e6)
      ppu = static_cast<float>(v.get<double>());
    else
      r.ErrorAt("pixelsPerUnit", "expected a number above 0");
  }
  auto sprite = Sprite::Create(texture, {}, {0.5f, 0.5f}, ppu);
  if (j.contains("border")) {
    const Json& b = j["border"];
    const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    auto fits = [&](std::size_t i, float most) {
      return b[i].is_number() && b[i].get<double>() >= 0 && b[i].get<double>() <= most;
    };
    // The array and its length are checked before any index is used. Each margin must fit alone
    // and opposite margins must fit together: on a 100 pixel wide texture 48 + 48 = 96 passes,
    // while 60 + 60 = 120 is refused although each 60 fits.
    if (b.is_array() && b.size() == 4 && fits(0, w) && fits(1, h) && fits(2, w) && fits(3, h) &&
        b[0].get<double>() + b[2].get<double>() <= w &&
        b[1].get<double>() + b[3].get<double>() <= h)
      sprite->border({b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()});
    else
      r.ErrorAt("border", "expected [left, bottom, right, top] in pixels, within the texture");
  }
  return sprite;
}

// A procedural mesh from its JSON description; one error line per bad value.
std::shared_ptr<Mesh> ProceduralMesh(const AssetSource& src) {
  auto doc = src.ReadJson();
  if (!doc) return nullptr;
  const Json& j = *doc;
  ContentReader& r = src.reader;
  if (!j.is_object() || !j.contains("primitive") || !j["primitive"].is_string()) {
    r.Error("expected {\"primitive\": name, ...}");
    return nullptr;
  }
  // Cleared by the helpers below. They return a default after an error instead of leaving the
  // function, so one load can report several bad values; the check near the end then drops the
  // mesh.
  bool good = true;
  // The keys this primitive reads; any other is a misspelling that would
  // silently fall back to a default size.
  std::vector<std::string_view> read{"primitive"};
  // Optional number. The key is recorded even when absent, since the list holds what the primitive
  // accepts and not what the file contains. Zero and negative values pass here.
  auto num = [&](const char* k, float def) {
    read.push_back(k);
    if (!j.contains(k)) return def;
    // A non-number becomes 0 so the range test has something to work on. That test guards the
    // cast: 1e39 is a finite double but too large for a float, and converting it would be
    // undefined.
    const double d = j[k].is_number() ? j[k].get<double>() : 0;
    if (!j[k].is_number() || !std::isfinite(d) ||
        std::fabs(d) > std::numeric_limits<float>::max()) {
      r.ErrorAt(k, "expected a number");
      good = false;
      return def;
    }
    return static_cast<float>(d);
  };
  // Optional whole number. 32 passes, but 32.0 is stored as a floating-point value and is refused.
  // The upper limit bounds how finely a shape can be divided.
  auto count = [&](const char* k, int def) {
    read.push_back(k);
    if (!j.contains(k)) return def;
    if (!j[k].is_number_integer() || j[k].get<int>() < 1 || j[k].get<int>() > 1024) {
      r.ErrorAt(k, "expected a whole number from 1 to 1024");
      good = false;
      return def;
    }
    return j[k].get<int>();
  };
  // Unlike the other helpers this one has no default: a missing list is an error. After a bad
  // point it returns the points read so far, so callers must look at good before using them. An
  // empty list is not an error here.
  auto points = [&](const char* k) {
    read.push_back(k);
    std::vector<Vector2> out;
    if (!j.contains(k) || !j[k].is_array() || j[k].size() > 4096) {
      r.ErrorAt(k, "expected a list of [x, y] points");
      good = false;
      return out;
    }
    for (auto& p : j[k]) {
      if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
        r.ErrorAt(k, "expected a list of [x, y] points");
        good = false;
        return out;
      }
      out.push_back({p[0].get<float>(), p[1].get<float>()});
    }
    return out;
  };
  // Reads n numbers into the first n components, so n may be at most 3; with n = 2, z keeps its
  // value from def.
  auto vec = [&](const char* k, int n, Vector3 def) {
    read.push_back(k);
    if (!j.contains(k)) return def;
    if (!j[k].is_array() || static_cast<int>(j[k].size()) != n) {
      r.ErrorAt(k, "expected " + std::to_string(n) + " numbers");
      good = false;
      return def;
    }
    // Filled as a copy so that a bad later entry gives back the whole default and not a mix: [2,
    // 3, "x"] returns def, not (2, 3, def.z).
    Vector3 v = def;
    for (int i = 0; i < n; ++i) {
      if (!j[k][static_cast<std::size_t>(i)].is_number()) {
        r.ErrorAt(k, "expected " + std::to_string(n) + " numbers");
        good = false;
        return def;
      }
      v[i] = j[k][static_cast<std::size_t>(i)].get<float>();
    }
    return v;
  };
  std::string kind = j["primitive"].get<std::string>();
  std::shared_ptr<Mesh> m;
  // The helper calls in each branch also record the accepted keys. Arguments may be evaluated in
  // any order, so the order of error lines within one primitive is not fixed.
  if (kind == "Box" || kind == "Cube") {
    m = Primitives::Box(vec("size", 3, Vector3(1)));
  } else if (kind == "Sphere") {
    m = Primitives::Sphere(num("radius", 0.5f), count("segments", 32), count("rings", 16));
  } else if (kind == "Cylinder") {
    m = Primitives::Cylinder(num("radius", 0.5f), num("height", 2), count("segments", 32));
  } else if (kind == "Cone") {
    m = Primitives::Cone(num("radius", 0.5f), num("height", 1), count("segments", 32));
  } else if (kind == "Capsule") {
    m = Primitives::Capsule(num("radius", 0.5f), num("height", 2), count("segments", 32),
                            count("rings", 8));
  } else if (kind == "Torus") {
    m = Primitives::Torus(num("majorRadius", 0.5f), num("minorRadius", 0.2f), count("segments", 32),
                          count("sides", 16));
  } else if (kind == "Lathe") {
    auto p = points("profile");
    if (good) m = Primitives::Lathe(p, count("segments", 32));
  } else if (kind == "Extrusion") {
    auto p = points("outline");
    if (good) m = Primitives::Extrusion(p, num("depth", 1));
  } else if (kind == "Quad") {
    Vector3 s = vec("size", 2, Vector3(1));
    m = Primitives::Quad({s.x, s.y});
  } else if (kind == "Plane") {
    Vector3 s = vec("size", 2, Vector3(10));
    m = Primitives::Plane({s.x, s.y}, count("subdivisions", 10));
  } else {
    r.ErrorAt("primitive", "unknown primitive \"" + kind +
                               "\" (expected Box, Sphere, Cylinder, Cone, Capsule, Torus, Lathe, "
                               "Extrusion, Quad or Plane)");
    return nullptr;
  }
  // Has to follow the branches, because they fill the list. An extra key is only reported: good
  // stays as it was and the mesh is still returned.
  for (auto& [key, value] : j.items())
    if (std::find(read.begin(), read.end(), key) == read.end())
      r.ErrorAt(key, "unknown field for a " + kind + " (ignored)");
  // A bad value fails the whole asset, even though a mesh may have been built with the default in
  // its place. A mesh without vertices counts as a failure too.
  if (!good || !m || m->vertexCount() == 0) return nullptr;
  m->name(src.fullPath.filename().string());
  return m;
}

// The strings are the names content uses, so renaming one breaks the files that contain it, even
// if the C++ member keeps its name.
void Register() {
  auto& reg = TypeRegistry::Instance();
  reg.Enum<CameraClearFlags>("CameraClearFlags", {{"Skybox", CameraClearFlags::Skybox},
                                                  {"SolidColor", CameraClearFlags::SolidColor},
                                                  {"Depth", CameraClearFlags::Depth},
                                                  {"Nothing", CameraClearFlags::Nothing}});
  reg.Enum<LightType>("LightType", {{"Spot", LightType::Spot},
                                    {"Directional", LightType::Directional},
                                    {"Point", LightType::Point}});
  reg.Record<Rect>("Rect")
      .Field("x", &Rect::x)
      .Field("y", &Rect::y)
      .Field("width", &Rect::width)
      .Field("height", &Rect::height);
  reg.Component<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("depth", &Camera::depth)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("rect", &Camera::rect)
      .Method("Render", &Camera::Render);
  reg.Component<Light>("Light")
      .Field("type", &Light::type)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity);
  reg.Component<Projector>("Projector")
      .Field("nearClipPlane", &Projector::nearClipPlane)
      .Field("farClipPlane", &Projector::farClipPlane)
      .Field("fieldOfView", &Projector::fieldOfView)
      .Field("aspectRatio", &Projector::aspectRatio)
      .Field("orthographic", &Projector::orthographic)
      .Field("orthographicSize", &Projector::orthographicSize)
      .Field("ignoreLayers", &Projector::ignoreLayers)
      .Field("material", &Projector::material);
  reg.Component<MeshFilter>("MeshFilter").Field("sharedMesh", &MeshFilter::sharedMesh);
  // The materials are private, so they go in as a getter and setter pair; the two overloads share
  // one name and are told apart by their signatures. The renderers below take both entries over
  // through Base.
  reg.Component<Renderer>("Renderer")
      .Property("sharedMaterials", &Renderer::sharedMaterials, &Renderer::sharedMaterials)
      .Field("sortingOrder", &Renderer::sortingOrder);
  reg.Component<MeshRenderer>("MeshRenderer").Base<Renderer>();
  reg.Component<SkinnedMeshRenderer>("SkinnedMeshRenderer")
      .Base<Renderer>()
      .Field("sharedMesh", &SkinnedMeshRenderer::sharedMesh)
      .Field("bones", &SkinnedMeshRenderer::bones)
      .Field("rootBone", &SkinnedMeshRenderer::rootBone);
  reg.Component<SpriteRenderer>("SpriteRenderer")
      .Base<Renderer>()
      .Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY);

  AssetDatabase::RegisterLoader<Material>({".material.json"},
                                          [](const AssetSource& s) -> std::shared_ptr<Material> {
                                            std::string text;
                                            if (!s.ReadText(text)) return nullptr;
                                            auto m = Material::FromJson(text, s.contentPath);
                                            if (m) {
                                              std::string stem = s.fullPath.filename().string();
                                              // Cut at the first dot, not the last:
                                              // "Gold.material.json" becomes "Gold", and
                                              // "Rock.v2.material.json" becomes "Rock". Procedural
                                              // meshes, by contrast, keep their full file name.
                                              m->name(stem.substr(0, stem.find('.')));
                                            }
                                            return m;
                                          });
  AssetDatabase::RegisterLoader<Mesh>(
      {".mesh.json", ".glb", ".gltf"}, [](const AssetSource& s) -> std::shared_ptr<Mesh> {
        if (EndsWith(s.contentPath, ".mesh.json")) return ProceduralMesh(s);
        if (EndsWith(s.contentPath, ".gltf") || EndsWith(s.contentPath, ".glb"))
          return GltfLoader::Load(s.fullPath.string());
        // Reached when none of the suffixes match, which includes a different case such as ".GLB".
        s.reader.Error("a mesh is a .gltf, .glb or .mesh.json file");
        return nullptr;
      });
  AssetDatabase::RegisterLoader<Texture2D>({".png"},
                                           [](const AssetSource& s) -> std::shared_ptr<Texture2D> {
                                             auto t = Texture2D::Load(s.fullPath.string());
                                             if (t) t->Apply();
                                             return t;
                                           });
  // ".png" is also registered for Texture2D; the type asked for decides which loader runs.
  AssetDatabase::RegisterLoader<Sprite>({".png", ".sprite.json"},
                                        [](const AssetSource& s) -> std::shared_ptr<Sprite> {
                                          if (EndsWith(s.contentPath, ".sprite.json"))
                                            return DescribedSprite(s);
                                          // The texture is read directly here, while
                                          // DescribedSprite goes through the database. The null
                                          // check keeps an unreadable picture from becoming a
                                          // white sprite.
                                          auto t = Texture2D::Load(s.fullPath.string());
                                          return t ? Sprite::Create(t) : nullptr;
                                        });
}

}  // namespace

void RegisterRenderTypes() {
  // Callers on other threads wait until the first registration has finished. If Register throws,
  // the flag stays unset and the next call tries again.
  static std::once_flag once;
  std::call_once(once, Register);
}

}  // namespace engine

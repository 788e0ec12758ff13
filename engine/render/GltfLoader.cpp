/*
 * Turns a glTF or GLB file into one engine Mesh. Load resolves the path, lets tinygltf parse the
 * file through the Files callbacks, then walks the node tree with a Collector that bakes each
 * node's transform into the vertices. Each triangle primitive becomes a submesh over shared vertex
 * arrays, read through bounds-checked AccessorViews. The result is mirrored in x, with winding and
 * texture v flipped to match. Failures travel up as false plus a reason string, which Load logs
 * once before returning null.
 */
#include "engine/render/GltfLoader.h"

#include <tiny_gltf.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/assets/ContentFile.h"
#include "engine/core/Debug.h"
#include "engine/services/Application.h"

namespace engine {
namespace {

// Reads component c of element i of an accessor as a float; false when the
// accessor points outside its buffer (content is never trusted).
struct AccessorView {
  const unsigned char* data = nullptr;
  std::size_t count = 0, stride = 0, components = 0;
  int type = 0;
  bool normalized = false;

  // Must return true before Float or Index is called, because those two do no bounds checks of
  // their own. On failure it sets why and leaves data null.
  bool Open(const tinygltf::Model& m, int index, std::string& why) {
    if (index < 0 || index >= static_cast<int>(m.accessors.size())) {
      why = "accessor " + std::to_string(index) + " does not exist";
      return false;
    }
    const auto& a = m.accessors[static_cast<std::size_t>(index)];
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size())) {
      why = "accessor " + std::to_string(index) + " has no buffer view (sparse data unsupported)";
      return false;
    }
    const auto& bv = m.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (bv.buffer < 0 || bv.buffer >= static_cast<int>(m.buffers.size())) {
      why = "buffer view " + std::to_string(a.bufferView) + " has no buffer";
      return false;
    }
    const auto& buf = m.buffers[static_cast<std::size_t>(bv.buffer)].data;
    components = static_cast<std::size_t>(tinygltf::GetNumComponentsInType(a.type));
    int size = tinygltf::GetComponentSizeInBytes(a.componentType);
    if (components == 0 || size <= 0) {
      why = "accessor " + std::to_string(index) + " has an unknown type";
      return false;
    }
    type = a.componentType;
    normalized = a.normalized;
    count = a.count;
    std::size_t elem = components * static_cast<std::size_t>(size);
    // A stride of 0 in the buffer view means the elements are tightly packed.
    stride = bv.byteStride ? bv.byteStride : elem;
    std::size_t start = bv.byteOffset + a.byteOffset;
    // The last element needs only its own bytes, not a full stride. Three float 3-vectors at
    // stride 32 from offset 0 need 32 * 2 + 12 = 76 bytes, not 96. An empty accessor needs nothing
    // past its start.
    std::size_t need = count ? start + stride * (count - 1) + elem : start;
    if (need > buf.size() ||
        a.byteOffset + (count ? stride * (count - 1) + elem : 0) > bv.byteLength) {
      why = "accessor " + std::to_string(index) + " reaches outside its buffer";
      return false;
    }
    data = buf.data() + start;
    return true;
  }

  // Normalized integers map to 0..1, so a byte of 51 gives 0.2; without the flag it gives 51.
  // Component types without a case read as 0.
  float Float(std::size_t i, std::size_t c) const {
    const unsigned char* p = data + i * stride;
    switch (type) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float f;
        // Copied with memcpy since content may place the value at an address not aligned for a
        // float.
        std::memcpy(&f, p + c * 4, 4);
        return f;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return normalized ? p[c] / 255.0f : p[c];
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t s;
        std::memcpy(&s, p + c * 2, 2);
        return normalized ? s / 65535.0f : s;
      }
      default:
        return 0;
    }
  }

  // Reads element i as an unsigned integer, without the trip through float that would lose
  // precision above 2^24.
  std::uint32_t Index(std::size_t i) const {
    const unsigned char* p = data + i * stride;
    switch (type) {
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return p[0];
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t s;
        std::memcpy(&s, p, 2);
        return s;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        std::uint32_t u;
        std::memcpy(&u, p, 4);
        return u;
      }
      default:
        return 0;
    }
  }
};

// Local transform of a node: its 16-value matrix if present, otherwise translation * rotation *
// scale. Parts with a wrong element count are left out, so a bare node gives the identity.
Matrix4x4 NodeMatrix(const tinygltf::Node& n) {
  if (n.matrix.size() == 16) {
    Matrix4x4 m;
    // Both glTF and glm store matrices column by column, so the values copy straight across.
    for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = static_cast<float>(n.matrix[i]);
    return m;
  }
  Matrix4x4 m(1);
  // Multiplying in this order scales a point first and moves it last: x = 1 with scale 2 and
  // translation 5 ends at 7.
  if (n.translation.size() == 3)
    m = glm::translate(m, Vector3(n.translation[0], n.translation[1], n.translation[2]));
  // glTF stores a quaternion as x, y, z, w, while this constructor takes w first.
  if (n.rotation.size() == 4)
    m *= glm::mat4_cast(
        Quaternion(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                   static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
  if (n.scale.size() == 3) m = glm::scale(m, Vector3(n.scale[0], n.scale[1], n.scale[2]));
  return m;
}

// Gathers all primitives into one set of arrays. v, n and t have equal length after each added
// primitive, and subs holds one triangle list per primitive, indexing those shared arrays. After a
// false return the arrays may be half filled, so the collector must be dropped.
struct Collector {
  const tinygltf::Model& model;
  std::vector<Vector3> v, n;
  std::vector<Vector2> t;
  std::vector<std::vector<std::uint32_t>> subs;
  std::string why;

  // Appends one primitive transformed by m. Positions and indices must be valid or the load fails;
  // unusable normals or texture coordinates are replaced by zeros instead.
  bool AddPrimitive(const tinygltf::Primitive& p, const Matrix4x4& m) {
    // A mode of -1 means the file gave none, and the glTF default is triangles.
    if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES) return true;  // lines, points: skipped
    auto pos = p.attributes.find("POSITION");
    if (pos == p.attributes.end()) {
      why = "a primitive has no POSITION";
      return false;
    }
    AccessorView av;
    if (!av.Open(model, pos->second, why) || av.components != 3) {
      if (why.empty()) why = "POSITION is not a 3-vector";
      return false;
    }
    // Indices in the file count from the primitive's own first vertex, so base shifts them past
    // the vertices already collected.
    const std::size_t base = v.size();
    // The inverse transpose keeps normals perpendicular under uneven scale: with x scaled by 2,
    // the normal (1, 1, 0) becomes (0.5, 1, 0) before normalizing. Below, w = 0 keeps translation
    // out.
    Matrix4x4 normalM = glm::transpose(glm::inverse(m));
    for (std::size_t i = 0; i < av.count; ++i) {
      Vector4 q = m * Vector4(av.Float(i, 0), av.Float(i, 1), av.Float(i, 2), 1);
      v.push_back({-q.x, q.y, q.z});
    }
    auto nor = p.attributes.find("NORMAL");
    AccessorView nv;
    if (nor != p.attributes.end() && nv.Open(model, nor->second, why) && nv.components == 3 &&
        nv.count == av.count) {
      for (std::size_t i = 0; i < nv.count; ++i) {
        Vector3 q = Normalized(
            Vector3(normalM * Vector4(nv.Float(i, 0), nv.Float(i, 1), nv.Float(i, 2), 0)));
        n.push_back({-q.x, q.y, q.z});
      }
    } else {
      n.resize(v.size(), Vector3(0));  // recalculated below
    }
    // A reason left by the optional normals must not linger, since the POSITION check of a later
    // primitive only fills in its own message when why is empty.
    why.clear();
    auto uv = p.attributes.find("TEXCOORD_0");
    AccessorView tv;
    if (uv != p.attributes.end() && tv.Open(model, uv->second, why) && tv.components == 2 &&
        tv.count == av.count) {
      // Flips v, so 0.25 in the file becomes 0.75.
      for (std::size_t i = 0; i < tv.count; ++i) t.push_back({tv.Float(i, 0), 1 - tv.Float(i, 1)});
    } else {
      t.resize(v.size(), Vector2(0));
    }
    why.clear();
    std::vector<std::uint32_t> idx;
    if (p.indices >= 0) {
      AccessorView iv;
      if (!iv.Open(model, p.indices, why)) return false;
      for (std::size_t i = 0; i < iv.count; ++i) {
        std::uint32_t k = iv.Index(i);
        // Checked before base is added. With base 24 and 4 vertices, index 3 becomes 27, while
        // index 4 would land on a vertex of another primitive or past the end.
        if (k >= av.count) {
          why = "an index is outside its primitive's vertices";
          return false;
        }
        idx.push_back(static_cast<std::uint32_t>(base + k));
      }
    } else {
      for (std::size_t i = 0; i < av.count; ++i)
        idx.push_back(static_cast<std::uint32_t>(base + i));
    }
    // Drops a trailing partial triangle, 8 indices becoming 6, so the swap below can't step past
    // the end.
    idx.resize(idx.size() / 3 * 3);
    // Mirroring x reverses the winding; a node matrix that mirrors too cancels it.
    if (glm::determinant(Matrix4x4(m)) > 0)
      for (std::size_t i = 0; i < idx.size(); i += 3) std::swap(idx[i + 1], idx[i + 2]);
    subs.push_back(std::move(idx));
    return true;
  }

  // Adds a node's mesh and then its children, depth first. A mesh used by several nodes is added
  // once per use, each copy with that node's transform.
  bool Node(int index, const Matrix4x4& parent, int depth) {
    // The depth limit also ends the recursion when nodes list each other as children in a loop.
    if (index < 0 || index >= static_cast<int>(model.nodes.size()) || depth > 64) {
      why = "node " + std::to_string(index) + " does not exist or nests too deep";
      return false;
    }
    const auto& node = model.nodes[static_cast<std::size_t>(index)];
    Matrix4x4 m = parent * NodeMatrix(node);
    if (node.mesh >= 0) {
      if (node.mesh >= static_cast<int>(model.meshes.size())) {
        why = "node " + std::to_string(index) + " names a missing mesh";
        return false;
      }
      for (auto& p : model.meshes[static_cast<std::size_t>(node.mesh)].primitives)
        if (!AddPrimitive(p, m)) return false;
    }
    for (int c : node.children)
      if (!Node(c, m, depth + 1)) return false;
    return true;
  }
};

// Images are not needed for meshes; skip decoding them.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
               const unsigned char*, int, void*) {
  // Reporting success lets parsing go on with the image left undecoded.
  return true;
}

// File access for tinygltf: the model file itself, and files its buffers and
// images name, which pass the content path rule relative to the model's folder
// (so a "uri" can never reach outside it).
struct Files {
  std::string main;  // the model file as tinygltf was given it
  std::string why;   // the first refused uri

  // The checked path of a file tinygltf asks for, or false.
  bool Allowed(const std::string& asked, std::filesystem::path& out) {
    // Load gives tinygltf the same string it stores in main, so a plain comparison recognizes the
    // model file.
    if (asked == main) {
      out = main;
      return true;
    }
    const std::string base = std::filesystem::path(main).parent_path().string() + "/";
    std::string reason;
    if (asked.compare(0, base.size(), base) != 0 ||
        !ContentFile::ResolveBeside(main, std::string_view(asked).substr(base.size()), out,
                                    reason)) {
      // Keeps the first refusal only; Load reports it ahead of tinygltf's own error.
      if (why.empty())
        why = reason.empty() ? "a buffer or image outside the model's folder" : reason;
      return false;
    }
    return true;
  }

  // The callbacks are static because tinygltf takes plain functions; self is the Files object
  // handed over with them.
  static bool Exists(const std::string& path, void* self) {
    std::filesystem::path p;
    std::error_code ec;
    return static_cast<Files*>(self)->Allowed(path, p) && std::filesystem::is_regular_file(p, ec);
  }
  // Returned unchanged, so no "~" or variable is expanded before Allowed sees the path.
  static std::string Expand(const std::string& path, void*) { return path; }
  static bool Read(std::vector<unsigned char>* out, std::string* err, const std::string& path,
                   void* self) {
    std::filesystem::path p;
    std::string text, why;
    if (!static_cast<Files*>(self)->Allowed(path, p) || !ContentFile::ReadText(p, text, why)) {
      // Here why is empty when Allowed refused the path, and otherwise holds the reason ReadText
      // gave.
      if (err) *err += why.empty() ? "refused " + path : why;
      return false;
    }
    out->assign(text.begin(), text.end());
    return true;
  }
  static bool Write(std::string* err, const std::string&, const std::vector<unsigned char>&,
                    void*) {
    if (err) *err += "writing is not supported";
    return false;
  }
};

}  // namespace

std::shared_ptr<Mesh> GltfLoader::Load(const std::string& path) {
  std::filesystem::path file;
  std::string unsafe;
  if (!ContentFile::Resolve(path, file, unsafe)) {
    Debug::LogError("Mesh '" + path + "' could not be loaded: " + unsafe);
    return nullptr;
  }
  auto fail = [&](const std::string& why) -> std::shared_ptr<Mesh> {
    Debug::LogError("Mesh '" + file.string() + "' could not be loaded: " + why);
    return nullptr;
  };
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return fail("no such file");

  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(&SkipImage, nullptr);
  Files files{file.string(), {}};
  // tinygltf keeps the address of files, so files must outlive the load calls below.
  loader.SetFsCallbacks({&Files::Exists, &Files::Expand, &Files::Read, &Files::Write, &files});
  tinygltf::Model model;
  std::string err, warn;
  bool ok = file.extension() == ".glb"
                ? loader.LoadBinaryFromFile(&model, &err, &warn, file.string())
                : loader.LoadASCIIFromFile(&model, &err, &warn, file.string());
  // Tested before ok, so a refused uri fails the load with its own reason even where tinygltf
  // carried on without the file.
  if (!files.why.empty()) return fail(files.why);
  if (!ok) return fail(err.empty() ? "not a glTF 2.0 file" : err);

  Collector c{model, {}, {}, {}, {}, {}};
  bool good = true;
  if (!model.scenes.empty()) {
    // A missing or out-of-range default scene falls back to the first one.
    int s = model.defaultScene >= 0 && model.defaultScene < static_cast<int>(model.scenes.size())
                ? model.defaultScene
                : 0;
    for (int n : model.scenes[static_cast<std::size_t>(s)].nodes)
      if (!(good = c.Node(n, Matrix4x4(1), 0))) break;
  } else {
    // Without scenes there are no node transforms to apply, so every mesh is taken as it stands.
    for (auto& mesh : model.meshes) {
      for (auto& p : mesh.primitives)
        if (!(good = c.AddPrimitive(p, Matrix4x4(1)))) break;
      // The inner break leaves only the primitive loop; this one stops the mesh loop, keeping the
      // first failure in c.why.
      if (!good) break;
    }
  }
  if (!good) return fail(c.why);
  if (c.subs.empty()) return fail("it holds no triangle meshes");

  // One zero normal anywhere is enough to have normals recalculated for the whole mesh, not just
  // for the primitive that lacked them.
  bool needNormals = false;
  for (auto& q : c.n)
    if (q == Vector3(0)) needNormals = true;
  auto mesh = std::make_shared<Mesh>(file.stem().string());
  mesh->vertices(std::move(c.v));
  mesh->normals(std::move(c.n));
  mesh->uv(std::move(c.t));
  mesh->subMeshCount(static_cast<int>(c.subs.size()));
  for (std::size_t i = 0; i < c.subs.size(); ++i)
    mesh->SetTriangles(std::move(c.subs[i]), static_cast<int>(i));
  // Comes after the vertices and triangles are set, since normals are derived from both.
  if (needNormals) mesh->RecalculateNormals();
  return mesh;
}

}  // namespace engine

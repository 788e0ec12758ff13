// glTF 2.0 meshes: mirrored into the left-handed world with the winding and
// texture v fixed up, and bad files refused with one line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/Mesh.h"
#include "engine/testing/World.h"

using namespace engine;

namespace {

// One triangle (0,0,0) (1,0,0) (0,1,0) facing +z in glTF (counter-clockwise),
// uvs (0,0) (1,0) (0,1), indices 0 1 2 as unsigned shorts.
std::string Base64(const std::vector<unsigned char>& in) {
  static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  int val = 0, bits = -6;
  for (unsigned char c : in) {
    val = (val << 8) + c;
    bits += 8;
    while (bits >= 0) {
      out.push_back(t[(val >> bits) & 0x3F]);
      bits -= 6;
    }
  }
  if (bits > -6) out.push_back(t[((val << 8) >> (bits + 8)) & 0x3F]);
  while (out.size() % 4) out.push_back('=');
  return out;
}

std::vector<unsigned char> TriangleBytes() {
  std::vector<unsigned char> bytes;
  auto put = [&](const void* p, std::size_t n) {
    auto* c = static_cast<const unsigned char*>(p);
    bytes.insert(bytes.end(), c, c + n);
  };
  float pos[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  float uv[6] = {0, 0, 1, 0, 0, 1};
  std::uint16_t idx[4] = {0, 1, 2, 0};
  put(pos, sizeof pos);
  put(uv, sizeof uv);
  put(idx, sizeof idx);
  return bytes;
}

// The triangle with its buffer inline, or at bufferUri (and an image at imageUri).
std::string TriangleGltf(int indexCount = 3, const std::string& bufferUri = "",
                         const std::string& imageUri = "") {
  const std::string uri = bufferUri.empty()
                              ? "data:application/octet-stream;base64," + Base64(TriangleBytes())
                              : bufferUri;
  return R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
    "nodes":[{"mesh":0,"translation":[0,0,2]}],
    "meshes":[{"primitives":[{"attributes":{"POSITION":0,"TEXCOORD_0":1},"indices":2}]}],
    "buffers":[{"byteLength":68,"uri":")" +
         uri + "\"}]," + (imageUri.empty() ? "" : R"("images":[{"uri":")" + imageUri + "\"}],") +
         R"(
    "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},
                   {"buffer":0,"byteOffset":36,"byteLength":24},
                   {"buffer":0,"byteOffset":60,"byteLength":8}],
    "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","max":[1,1,0],"min":[0,0,0]},
                 {"bufferView":1,"componentType":5126,"count":3,"type":"VEC2"},
                 {"bufferView":2,"componentType":5123,"count":)" +
         std::to_string(indexCount) + R"(,"type":"SCALAR"}]})";
}

std::string Write(const engine::testing::World& w, const std::string& name,
                  const std::string& text) {
  auto p = (w.dataPath() / name).string();
  std::ofstream(p) << text;
  return p;
}

// Files a model names go through the content path rule, relative to its folder.
TEST(GltfLoader, BufferAndImageLinksStayInsideTheModelsFolder) {
  struct Case {
    const char* buffer;
    const char* image;
    bool loads;
  };
  const Case cases[] = {
      {"tri.bin", "", true},
      {"../../../../etc/passwd", "", false},
      {"/etc/passwd", "", false},
      {"../outside.bin", "", false},
      {"tri.bin", "../../../../etc/passwd", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.buffer) + " " + c.image);
    engine::testing::World world;
    std::filesystem::create_directories(world.dataPath() / "model");
    auto bytes = TriangleBytes();
    for (const char* bin : {"model/tri.bin", "outside.bin"})
      std::ofstream(world.dataPath() / bin, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    auto mesh = Mesh::Load(Write(world, "model/tri.gltf", TriangleGltf(3, c.buffer, c.image)));
    EXPECT_EQ(static_cast<bool>(mesh), c.loads);
    if (c.loads) {
      EXPECT_TRUE(world.Errors().empty()) << world.Errors()[0];
    } else {
      ASSERT_EQ(world.Errors().size(), 1u);
      EXPECT_NE(world.Errors()[0].find("unsafe path"), std::string::npos) << world.Errors()[0];
    }
  }
}

TEST(GltfLoader, LoadsATriangleMirroredIntoTheLeftHandedWorld) {
  engine::testing::World world;
  auto mesh = Mesh::Load(Write(world, "tri.gltf", TriangleGltf()));
  ASSERT_TRUE(mesh) << (world.Errors().empty() ? "" : world.Errors()[0]);
  ASSERT_EQ(mesh->vertexCount(), 3);
  EXPECT_EQ(mesh->vertices()[1], Vector3(-1, 0, 2));  // x mirrored, node moved to z = 2
  EXPECT_EQ(mesh->uv()[2], Vector2(0, 0));            // v flipped
  EXPECT_EQ(mesh->uv()[0], Vector2(0, 1));
  // The glTF front (+z, seen from +z) stays the front: the face normal of the
  // clockwise triangle and the generated normals agree, pointing to +z.
  auto& v = mesh->vertices();
  auto& t = mesh->GetTriangles(0);
  Vector3 face = glm::cross(v[t[1]] - v[t[0]], v[t[2]] - v[t[0]]);
  EXPECT_GT(face.z, 0);
  EXPECT_GT(mesh->normals()[0].z, 0.99f);
}

TEST(GltfLoader, BadFilesGiveNullAndOneErrorLine) {
  engine::testing::World world;
  const std::pair<const char*, std::string> cases[] = {
      {"missing.gltf", ""},
      {"garbage.gltf", "{not json"},
      {"nomesh.gltf", R"({"asset":{"version":"2.0"}})"},
      {"outside.gltf", TriangleGltf(40)},  // indices reach past their buffer view
  };
  for (auto& [name, text] : cases) {
    world.ClearLog();
    std::string path = text.empty() ? (world.dataPath() / name).string() : Write(world, name, text);
    EXPECT_FALSE(Mesh::Load(path)) << name;
    ASSERT_EQ(world.Errors().size(), 1u) << name;
    EXPECT_NE(world.Errors()[0].find(name), std::string::npos) << world.Errors()[0];
  }
}

}  // namespace

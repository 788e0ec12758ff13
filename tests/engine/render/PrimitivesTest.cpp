// Procedural meshes: closed, outward-facing, unit normals, sane texture coordinates.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/Primitives.h"
#include "engine/testing/World.h"

using namespace engine;

namespace {

// Builds meshes through the Primitives functions and checks the geometry that comes back. The
// table kCases feeds one parameterised test, which runs once per entry: it calls the entry's make
// function, then checks normals, texture coordinates and triangle winding. Two plain tests cover
// refused input, namely bad shape arguments and bad index lists given to a Mesh. The tests create
// a World before they build a mesh, then read its error log.
struct Case {
  const char* name;
  std::function<std::shared_ptr<Mesh>()> make;
  bool convex;  // normals point away from the centre
};

// Ten outline points, 36 degrees apart and counter-clockwise from the top, with the radius
// alternating between 1 and 0.3. i = 0 gives (0, 1) and i = 1 gives about (-0.18, 0.24), so the
// outline is concave.
std::vector<Vector2> Star() {
  std::vector<Vector2> s;
  for (int i = 0; i < 10; ++i) {
    float a = kPi / 2 + i * kPi / 5, r = i % 2 ? 0.3f : 1.0f;
    s.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return s;
}

// The entries hold functions rather than meshes, so a shape is built inside the test, once its
// World exists.
const Case kCases[] = {
    {"Box",
     [] {
       return Primitives::Box({1, 2, 3});
     },
     true},
    {"Sphere", [] { return Primitives::Sphere(0.5f, 12, 8); }, true},
    {"Cylinder", [] { return Primitives::Cylinder(0.5f, 2, 12); }, true},
    {"Cone", [] { return Primitives::Cone(0.5f, 1, 12); }, true},
    {"Capsule", [] { return Primitives::Capsule(0.5f, 2, 12, 4); }, true},
    {"Torus", [] { return Primitives::Torus(0.5f, 0.2f, 12, 8); }, false},
    {"Lathe",
     [] {
       return Primitives::Lathe({{0, 0}, {0.5f, 0.2f}, {0.3f, 1}, {0, 1.2f}}, 12);
     },
     false},
    {"ExtrudedStar", [] { return Primitives::Extrusion(Star(), 0.5f); }, false},
    {"ExtrudedClockwiseSquare",
     [] {
       // These corners run clockwise, the opposite way to Star(), so the winding checks cover both
       // outline directions.
       return Primitives::Extrusion({{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}, 1);
     },
     true},
    {"Quad", [] { return Primitives::Quad(); }, false},
    {"Plane",
     [] {
       return Primitives::Plane({2, 2}, 3);
     },
     false},
};

class PrimitiveMesh : public ::testing::TestWithParam<Case> {};

TEST_P(PrimitiveMesh, HasUnitNormalsUvsInRangeAndFacesWoundTowardsTheirNormals) {
  engine::testing::World world;
  auto m = GetParam().make();
  ASSERT_TRUE(m);
  ASSERT_GT(m->triangleCount(), 0);
  ASSERT_EQ(m->normals().size(), m->vertices().size());
  ASSERT_EQ(m->uv().size(), m->vertices().size());
  for (auto& n : m->normals()) EXPECT_NEAR(glm::length(n), 1.0f, 1e-3f);
  for (auto& t : m->uv()) {
    EXPECT_GE(t.x, -1e-4f);
    EXPECT_LE(t.x, 1 + 1e-4f);
    EXPECT_GE(t.y, -1e-4f);
    EXPECT_LE(t.y, 1 + 1e-4f);
  }
  const auto& v = m->vertices();
  const auto& n = m->normals();
  Vector3 centre = m->bounds().center;
  auto idx = m->triangles();
  for (std::size_t i = 0; i < idx.size(); i += 3) {
    Vector3 a = v[idx[i]], b = v[idx[i + 1]], c = v[idx[i + 2]];
    Vector3 face = glm::cross(b - a, c - a);  // clockwise front: points out
    // The sum is left unnormalised because only the sign of the dot product matters.
    Vector3 avg = n[idx[i]] + n[idx[i + 1]] + n[idx[i + 2]];
    // A triangle of zero area fails here too: its cross product is zero, and the comparison is
    // strict.
    EXPECT_GT(glm::dot(face, avg), 0) << "triangle " << i / 3 << " faces inwards";
    if (GetParam().convex) {
      Vector3 mid = (a + b + c) / 3.0f;
      EXPECT_GT(glm::dot(face, mid - centre), -1e-6f) << "triangle " << i / 3;
    }
  }
  EXPECT_TRUE(world.Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveMesh, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Primitives, BadArgumentsGiveAnEmptyMeshAndOneErrorLine) {
  engine::testing::World world;
  const std::function<std::shared_ptr<Mesh>()> bad[] = {
      [] {
        return Primitives::Box({0, 1, 1});
      },
      [] { return Primitives::Sphere(-1); },
      [] { return Primitives::Cylinder(1, 1, 2); },
      [] {
        return Primitives::Lathe({{1, 0}});
      },
      [] {
        return Primitives::Lathe({{-1, 0}, {1, 1}});
      },
      [] {
        return Primitives::Extrusion({{0, 0}, {1, 0}});
      },
      [] { return Primitives::Torus(1, 0); },
  };
  for (auto& f : bad) {
    // Clearing first makes the count below belong to this case alone.
    world.ClearLog();
    auto m = f();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->vertexCount(), 0);
    EXPECT_EQ(world.Errors().size(), 1u);
  }
}

TEST(Mesh, IndicesOutsideTheVerticesAreRefused) {
  engine::testing::World world;
  Mesh m;
  m.vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  m.SetTriangles({0, 1, 2});
  // Index 3 is one past the last of three vertices. The refused call must leave the earlier
  // triangle in place.
  m.SetTriangles({0, 1, 3});
  EXPECT_EQ(m.GetTriangles(0), (std::vector<std::uint32_t>{0, 1, 2}));
  // Two indices do not make a whole triangle, so this is the second refusal.
  m.SetTriangles({0, 1});
  EXPECT_EQ(m.triangleCount(), 1);
  EXPECT_EQ(world.Errors().size(), 2u);
  EXPECT_TRUE(m.GetTriangles(7).empty());
}

}  // namespace

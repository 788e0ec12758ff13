/*
 * Casts rays at mesh colliders and compares the hits with answers worked out from the mesh data.
 * Most scenes hold flat grids that start at the origin, lie in the z = 0 plane and face towards
 * negative z, so a ray travelling along +z meets the front. Beyond plain hits, the tests cover
 * which side counts, damaged, missing and edited meshes, geometry shared between colliders, and
 * meshes taken from a renderer on the same object. Queries often follow a change without a world
 * step between them, so colliders must be up to date at query time.
 */
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/testing/World.h"
#include "tests/engine/physics/PhysicsTestUtil.h"

using engine::GameObject;
using engine::MeshCollider;
using engine::Physics;
using engine::Ray;
using engine::RaycastHit;
using engine::Vector2;
using engine::Vector3;
using engine::testing::World;
using enginetest::Grid;

namespace {

MeshCollider* MakeMesh(const std::string& name, std::shared_ptr<engine::Mesh> mesh) {
  auto* go = GameObject::New(name);
  auto* mc = go->AddComponent<MeshCollider>();
  mc->sharedMesh(std::move(mesh));
  return mc;
}

// The texture coordinate the mesh's own UVs give at point p of triangle t.
Vector2 UvAt(const engine::Mesh& m, int t, Vector3 p) {
  auto tri = m.triangles();
  const auto& vs = m.vertices();
  const auto& uvs = m.uv();
  Vector3 a = vs[tri[3 * t]], b = vs[tri[3 * t + 1]], c = vs[tri[3 * t + 2]];
  // Barycentric weights from cross products: n is twice the triangle's area long, and both
  // numerators carry the same factor, so dividing by dot(n, n) leaves plain ratios. At p = b, wb
  // is 1 and wc is 0; the weight of the first corner is the remainder. A triangle without area
  // would divide by zero.
  Vector3 n = glm::cross(b - a, c - a);
  float area = glm::dot(n, n);
  float wb = glm::dot(glm::cross(p - a, c - a), n) / area;
  float wc = glm::dot(glm::cross(b - a, p - a), n) / area;
  return uvs[tri[3 * t]] * (1 - wb - wc) + uvs[tri[3 * t + 1]] * wb + uvs[tri[3 * t + 2]] * wc;
}

}  // namespace

TEST(MeshCollider, HitReportsTriangleAndTextureCoordinateOfTheMesh) {
  World world;
  // Eight quads along a side of length 2 make each quad 0.25 wide, the step used below to find the
  // expected triangle.
  auto mesh = Grid(8, 2.0f);
  // Scrambled UVs, so that a coordinate read from the wrong triangle shows.
  std::vector<Vector2> uv(mesh->vertexCount());
  for (std::size_t i = 0; i < uv.size(); ++i)
    uv[i] = {std::fmod(i * 0.37f, 1.0f), std::fmod(i * 0.61f, 1.0f)};
  mesh->uv(uv);
  MeshCollider* mc = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    mc = MakeMesh("canvas", mesh);
    // Placed, turned and stretched: the hit maps back through all of it.
    mc->transform()->position({1, 2, 3});
    mc->transform()->rotation(engine::Euler(0, 30, 0));
    mc->transform()->localScale({2, 0.5f, 1});
  });
  const Vector3 locals[] = {{0.3f, 0.2f, 0}, {1.77f, 1.13f, 0}, {1.01f, 0.49f, 0}};
  for (Vector3 local : locals) {
    SCOPED_TRACE(local.x);
    Vector3 target = mc->transform()->TransformPoint(local);
    // Starts 5 world units in front of the face, whatever the object's transform. The ray's
    // direction vector then has length 5 as well, so an expected distance of 5 and not 1 shows
    // that distances are in world units.
    Vector3 from = target - mc->transform()->forward() * 5.0f;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray(from, target - from), hit));
    EXPECT_EQ(hit.collider.get(), mc);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(hit.point, target), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(hit.normal, -mc->transform()->forward()), 0, 1e-4f);
    // Which quad and half the local point lies in.
    int qi = int(local.x / 0.25f), qj = int(local.y / 0.25f);
    float fx = local.x / 0.25f - qi, fy = local.y / 0.25f - qj;
    // Quads count row by row with two triangles each, the one above the diagonal first. For (0.3,
    // 0.2) the scaled point is (1.2, 0.8): quad 1 of row 0, with fractions 0.2 and 0.8. As 0.8 >
    // 0.2 it is the first half, so triangle 2 * (0 * 8 + 1) + 0 = 2.
    int expected = 2 * (qj * 8 + qi) + (fy > fx ? 0 : 1);
    EXPECT_EQ(hit.triangleIndex, expected);
    // The expected coordinate is computed in local space, so it also checks that the hit was
    // mapped back through the stretch and the turn.
    Vector2 uv = UvAt(*mesh, expected, local);
    EXPECT_NEAR(hit.textureCoord.x, uv.x, 1e-4f);
    EXPECT_NEAR(hit.textureCoord.y, uv.y, 1e-4f);
  }
}

TEST(MeshCollider, BackFacesAreHitOnlyWhenAsked) {
  World world;
  world.LoadScene("Level", [](engine::Scene&) { MakeMesh("quad", Grid(1)); });
  Ray fromFront(Vector3(0.5f, 0.5f, -2), Vector3(0, 0, 1));
  Ray fromBehind(Vector3(0.5f, 0.5f, 2), Vector3(0, 0, -1));
  EXPECT_EQ(Physics::RaycastAll(fromFront).size(), 1u);
  EXPECT_TRUE(Physics::RaycastAll(fromBehind).empty());
  // Changes a static setting, so the same ray that found nothing a moment ago now hits, with no
  // change to the scene.
  Physics::queriesHitBackfaces(true);
  auto hits = Physics::RaycastAll(fromBehind);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_NEAR(hits[0].normal.z, 1, 1e-5f);  // the side the ray came from
  EXPECT_NEAR(hits[0].textureCoord.x, 0.5f, 1e-5f);
}

TEST(MeshCollider, MirroredMeshKeepsItsFrontFaces) {
  World world;
  MeshCollider* mc = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    mc = MakeMesh("quad", Grid(1));
    // The mirrored quad covers x from -1 to 0, which is why both rays below run at x = -0.5.
    mc->transform()->localScale({-1, 1, 1});
  });
  // Mirroring in x flips the winding, and with it the front side.
  EXPECT_TRUE(Physics::RaycastAll(Ray({-0.5f, 0.5f, -2}, {0, 0, 1})).empty());
  EXPECT_EQ(Physics::RaycastAll(Ray({-0.5f, 0.5f, 2}, {0, 0, -1})).size(), 1u);
}

TEST(MeshCollider, BadMeshDataGivesOneErrorEachAndKeepsTheGoodTriangles) {
  World world;
  // A 2 x 2 grid cut down to its first 5 vertices after its triangles were
  // set: only the first quad's two triangles still fit, and the UVs no longer
  // match the vertices.
  auto mesh = Grid(2);
  auto vertices = mesh->vertices();
  // The grid had 3 x 3 vertices and 8 triangles. Vertices 0 to 4 include the first quad's corners
  // 0, 1, 3 and 4, while the other three quads need vertices from 5 up, so 6 triangles must go.
  vertices.resize(5);
  mesh->vertices(vertices);
  world.LoadScene("Level", [&](engine::Scene&) { MakeMesh("broken", mesh); });
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0.25f, 0.25f, -2}, {0, 0, 1}), hit));
  // The mismatched coordinates are ignored as a whole, so even a good triangle reports zero.
  EXPECT_EQ(hit.textureCoord, Vector2(0));
  EXPECT_FALSE(Physics::Raycast(Ray({0.75f, 0.75f, -2}, {0, 0, 1})));
  auto errors = world.Errors();
  // Two raycasts have used the broken mesh by now, yet each problem is logged once and not per
  // query.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("MeshCollider 'broken': the mesh has 9 texture coordinates for 5"),
            std::string::npos);
  EXPECT_NE(errors[1].find("6 triangles use vertex indices beyond the 5 vertices"),
            std::string::npos);
}

TEST(MeshCollider, WithoutAMeshItIsInertUntilGivenOne) {
  World world;
  MeshCollider* mc = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    mc = MakeMesh("empty", nullptr);
    // A mesh without triangles must be as quiet as no mesh at all: no hits and no logged errors.
    MakeMesh("no triangles", std::make_shared<engine::Mesh>());
  });
  Ray ray(Vector3(0.5f, 0.5f, -2), Vector3(0, 0, 1));
  world.Step(3);
  EXPECT_TRUE(Physics::RaycastAll(ray).empty());
  // No step follows the assignment, so the query itself has to pick up the new mesh.
  mc->sharedMesh(Grid(1));
  EXPECT_EQ(Physics::RaycastAll(ray).size(), 1u);
  EXPECT_TRUE(world.Errors().empty());
}

TEST(MeshCollider, EditedMeshIsRebuilt) {
  World world;
  auto mesh = Grid(1);
  world.LoadScene("Level", [&](engine::Scene&) { MakeMesh("quad", mesh); });
  Ray ray(Vector3(0.5f, 0.5f, -2), Vector3(0, 0, 1));
  ASSERT_EQ(Physics::RaycastAll(ray).size(), 1u);
  // Far from where it was, so stale bounds would hide it.
  auto moved = mesh->vertices();
  for (auto& v : moved) v += Vector3(10, 0, 1);
  // The collider is not told about this edit: it still holds the same Mesh object and has to
  // notice the new vertices by the next query.
  mesh->vertices(moved);
  EXPECT_TRUE(Physics::RaycastAll(ray).empty());
  auto hits = Physics::RaycastAll(Ray(Vector3(10.5f, 0.5f, -2), Vector3(0, 0, 1)));
  ASSERT_EQ(hits.size(), 1u);
  // The quad moved to z = 1 and the ray starts at z = -2, hence a distance of 3.
  EXPECT_NEAR(hits[0].distance, 3, 1e-5f);
}

TEST(MeshCollider, CollidersOfOneMeshShareItsTree) {
  World world;
  auto mesh = Grid(2);
  MeshCollider *a = nullptr, *b = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    a = MakeMesh("a", mesh);
    b = MakeMesh("b", mesh);
    b->transform()->position({5, 0, 0});
  });
  // Both colliders return the same geometry although they stand in different places, so it must be
  // kept in mesh space, with each collider's transform applied at query time.
  EXPECT_EQ(a->Geometry(), b->Geometry());
  // The ray meets the second grid at its middle, the corner where its quads touch, and must still
  // give one hit for the collider, not one per triangle.
  EXPECT_EQ(Physics::RaycastAll(Ray({5.5f, 0.5f, -1}, {0, 0, 1})).size(), 1u);
}

TEST(MeshCollider, TakesTheMeshOfItsObjectsRenderer) {
  World world;
  MeshCollider *fromFilter = nullptr, *fromSkinned = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    auto* box = GameObject::New("box");
    // The filter has its mesh before the collider is added, and the collider is not given one by
    // hand; the skinned object below is set up the same way.
    box->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Primitives::Box();
    fromFilter = box->AddComponent<MeshCollider>();
    auto* body = GameObject::New("body");
    body->transform()->position({5, 0, 0});
    body->AddComponent<engine::SkinnedMeshRenderer>()->sharedMesh = engine::Primitives::Sphere();
    fromSkinned = body->AddComponent<MeshCollider>();
  });
  EXPECT_EQ(fromFilter->sharedMesh(), fromFilter->GetComponent<engine::MeshFilter>()->sharedMesh);
  EXPECT_EQ(fromSkinned->sharedMesh(),
            fromSkinned->GetComponent<engine::SkinnedMeshRenderer>()->sharedMesh);
  // The drawn box and its collider are one shape: the top face at y = 0.5.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0.2f, 5, 0.1f}, {0, -1, 0}), hit));
  EXPECT_EQ(hit.collider.get(), fromFilter);
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-5f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-5f);
  ASSERT_TRUE(Physics::Raycast(Ray({5, 5, 0}, {0, -1, 0}), hit));
  EXPECT_EQ(hit.collider.get(), fromSkinned);
  // The sphere's top is also at y = 0.5, but it is built from flat triangles, so it is checked
  // less tightly than the box.
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
}

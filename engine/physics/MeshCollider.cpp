/*
 * Provides exact ray hits against a mesh and a Bullet shape for collisions, both built from the
 * geometry that Geometry caches. A ray is taken into mesh space, clipped to the mesh's box and run
 * through the triangle tree, where NearestTriangle keeps the closest accepted hit; the result is
 * then converted to world space. MakeShape uses the same tree for static meshes and a convex hull
 * for dynamic or convex ones. The cache is keyed on the mesh version, so edits to a mesh must
 * change its version to be seen.
 */
#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayMath.h"
#include "engine/physics/TriangleMeshShape.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {
namespace {

// Collects the nearest acceptable triangle along a ray in mesh space; the tree
// hands over triangles whose boxes the ray crosses, the exact test is ours.
class NearestTriangle : public btTriangleCallback {
 public:
  NearestTriangle(const TriangleMeshShape& mesh, glm::dvec3 o, glm::dvec3 d, double maxT,
                  bool hitBackfaces, bool mirrored)
      : mesh_(mesh), o_(o), d_(d), best_(maxT), hitBackfaces_(hitBackfaces), mirrored_(mirrored) {}

  // Bullet's own vertices and part number are ignored; the positions are read again by index and
  // tested in double precision.
  void processTriangle(btVector3*, int, int triangleIndex) override {
    const int* idx = mesh_.Triangle(triangleIndex);
    const auto& v = mesh_.vertices();
    double t, u, w;
    bool front;
    if (!raymath::Triangle(o_, d_, glm::dvec3(v[idx[0]]), glm::dvec3(v[idx[1]]),
                           glm::dvec3(v[idx[2]]), t, u, w, front))
      return;
    // A mirroring scale turns the winding over.
    if (mirrored_) front = !front;
    // Rejected before best_ is updated, so a culled back face cannot hide a front face behind it.
    if (!front && !hitBackfaces_) return;
    // best_ starts as the distance limit, so a first hit exactly at the limit counts; among later
    // equal distances the first one found stays.
    if (t > best_ || (found_ && t == best_)) return;
    found_ = true;
    best_ = t;
    triangle = triangleIndex;
    bu = u;
    bv = w;
  }

  bool found() const { return found_; }
  double t() const { return best_; }
  int triangle = -1;
  double bu = 0, bv = 0;

 private:
  const TriangleMeshShape& mesh_;
  glm::dvec3 o_, d_;
  double best_;
  bool hitBackfaces_;
  bool mirrored_;
  bool found_ = false;
};

}  // namespace

// The cached geometry is not copied; the new collider fetches it on first use.
MeshCollider::MeshCollider(const MeshCollider& other)
    : Collider(other), sharedMesh_(other.sharedMesh_), convex_(other.convex_) {}

MeshCollider::~MeshCollider() = default;

void MeshCollider::OnCreate() {
  // A collider added next to a drawn mesh takes that mesh.
  if (sharedMesh_) return;
  if (auto* filter = GetComponent<MeshFilter>()) {
    sharedMesh_ = filter->sharedMesh;
  } else if (auto* skinned = GetComponent<SkinnedMeshRenderer>()) {
    sharedMesh_ = skinned->sharedMesh;
  }
}

void MeshCollider::sharedMesh(std::shared_ptr<Mesh> mesh) {
  sharedMesh_ = std::move(mesh);
  // Dropped explicitly because the new mesh may have the same version number as the old one, which
  // the check in Geometry would take for current.
  geometry_.reset();
  ShapeChanged();
}

void MeshCollider::convex(bool on) {
  convex_ = on;
  ShapeChanged();
}

std::shared_ptr<const TriangleMeshShape> MeshCollider::Geometry() const {
  if (!sharedMesh_) return nullptr;
  // Rebuilds on first use, after a mesh assignment, or when the version has moved on.
  if (!geometry_ || geometryVersion_ != sharedMesh_->version()) {
    std::string owner = gameObject() ? gameObject()->name() : name();
    if (PhysicsWorld* world = PhysicsWorld::Find()) {
      geometry_ = world->MeshShapeFor(sharedMesh_, owner);
    } else {
      // With no world to supply shared geometry, the collider builds its own, so direct ray tests
      // still work.
      geometry_ = std::make_shared<TriangleMeshShape>(sharedMesh_->vertices(), sharedMesh_->uv(),
                                                      sharedMesh_->triangles(), owner);
    }
    geometryVersion_ = sharedMesh_->version();
  }
  // Empty geometry remains cached but is reported as null, so callers need only one check.
  return geometry_->empty() ? nullptr : geometry_;
}

bool MeshCollider::IntersectRay(const Ray& ray, float maxDistance, bool hitBackfaces,
                                RaycastHit& hit) const {
  auto mesh = Geometry();
  if (!mesh) return false;
  Transform* tr = transform();
  // Mesh space keeps the ray parameter: o + t d there is the world point at
  // distance t, because d is not renormalised.
  glm::dmat4 toWorld(tr->localToWorldMatrix());
  double det = glm::determinant(glm::dmat3(toWorld));
  // A flattened or nearly flattened transform cannot be inverted reliably. A uniform scale of
  // about 1e-6 is already at this limit.
  if (!std::isfinite(det) || std::fabs(det) < 1e-18) return false;
  glm::dmat4 toLocal = glm::inverse(toWorld);
  glm::dvec3 o(toLocal * glm::dvec4(glm::dvec3(ray.origin), 1));
  glm::dvec3 d(toLocal * glm::dvec4(glm::dvec3(ray.direction), 0));

  double tEnter, tExit;
  // Gives a flat mesh, whose box has no thickness on one axis, some depth to cross.
  glm::dvec3 pad(1e-3);
  if (!raymath::CrossBox(o, d, glm::dvec3(mesh->boundsMin()) - pad,
                         glm::dvec3(mesh->boundsMax()) + pad, tEnter, tExit) ||
      tEnter > maxDistance)
    return false;
  // With the box spanning t = 4 to 6 and maxDistance 5, the tree is searched from 4 to 5, and a
  // triangle at 4.5 still reports 4.5.
  double maxT = std::min<double>(maxDistance, tExit);
  // A negative determinant means the transform mirrors the mesh, as a scale of (-1, 1, 1) does.
  NearestTriangle cb(*mesh, o, d, maxT, hitBackfaces, det < 0);
  // The tree walks the part of the ray inside the mesh's box only; the exact
  // test still measures from the ray's origin.
  glm::dvec3 from = o + d * tEnter, to = o + d * maxT;
  mesh->bvh()->performRaycast(&cb, btVector3(btScalar(from.x), btScalar(from.y), btScalar(from.z)),
                              btVector3(btScalar(to.x), btScalar(to.y), btScalar(to.z)));
  if (!cb.found()) return false;

  const int* idx = mesh->Triangle(cb.triangle);
  const auto& v = mesh->vertices();
  // Weights belong to vertices 0, 1 and 2 in the order w0, bu, bv and sum to 1: bu 0.25 and bv 0.5
  // leave w0 0.25.
  double w0 = 1 - cb.bu - cb.bv;
  glm::dvec3 e1 = glm::dvec3(v[idx[1]]) - glm::dvec3(v[idx[0]]);
  glm::dvec3 e2 = glm::dvec3(v[idx[2]]) - glm::dvec3(v[idx[0]]);
  // Normals go to world space by the inverse transpose; then face the ray.
  glm::dvec3 n = glm::transpose(glm::dmat3(toLocal)) * glm::cross(e1, e2);
  double len = glm::length(n);
  // A degenerate triangle has no direction to normalise; up is used instead of dividing by zero.
  n = len > 0 ? n / len : glm::dvec3(0, 1, 0);
  if (glm::dot(n, glm::dvec3(ray.direction)) > 0) n = -n;

  hit.distance = static_cast<float>(cb.t());
  hit.point = Vector3(glm::dvec3(ray.origin) + glm::dvec3(ray.direction) * cb.t());
  hit.normal = Vector3(n);
  // Reported in the source mesh's numbering, while cb.triangle indexes the built geometry.
  hit.triangleIndex = mesh->OriginalIndex(cb.triangle);
  hit.barycentricCoordinate = Vector3(float(w0), float(cb.bu), float(cb.bv));
  if (mesh->hasUv()) {
    const auto& uv = mesh->uv();
    glm::dvec2 tc = glm::dvec2(uv[idx[0]]) * w0 + glm::dvec2(uv[idx[1]]) * cb.bu +
                    glm::dvec2(uv[idx[2]]) * cb.bv;
    hit.textureCoord = Vector2(tc);
  } else {
    hit.textureCoord = Vector2(0);
  }
  return true;
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(const Vector3&, bool dynamic,
                                                          Vector3& offset) const {
  // Mesh vertices are already relative to the object's pivot, so no shift is needed.
  offset = Vector3(0);
  auto mesh = Geometry();
  if (!mesh) return nullptr;
  // The signed scale: a mirrored mesh must bound its mirrored triangles.
  Vector3 signedScale = transform()->lossyScale();
  btVector3 s(signedScale.x, signedScale.y, signedScale.z);
  if (dynamic || convex_) {
    if (dynamic && !convex_)
      Debug::LogWarning("MeshCollider on '" + (gameObject() ? gameObject()->name() : name()) +
                        "': a moving body collides with the mesh's convex hull");
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false skips the bounds update per point; recalcLocalAabb does it once after the
    // loop.
    for (const Vector3& p : mesh->vertices()) hull->addPoint(btVector3(p.x, p.y, p.z), false);
    hull->recalcLocalAabb();
    hull->setLocalScaling(s);
    hull->setMargin(0.01f);
    return hull;
  }
  // The scaled shape only refers to the tree and does not own it, so the geometry must outlive the
  // shape.
  return std::make_unique<btScaledBvhTriangleMeshShape>(mesh->bvh(), s);
}

}  // namespace engine

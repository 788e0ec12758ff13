// 3D physics on Bullet (float build). Bullet does the broad phase, the
// triangle trees of mesh colliders and the dynamics; the exact ray tests are
// ours (RayMath, MeshCollider) so that hits are precise in double, report one
// hit per collider and carry triangle and texture data. The Bullet world is
// made when the first collider or body joins.
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayMath.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriangleMeshShape.h"
#include "engine/render/Mesh.h"

namespace engine {
namespace {

// Stored as the user index of each Bullet object. It tells which type the untyped user pointer
// has, so it must be checked before that pointer is cast.
enum ObjectKind { kColliderObject = 1, kBodyObject = 2 };

// Contacts further apart than this are not touching yet.
constexpr float kContactOffset = 0.01f;

// Two things meeting bounce with the larger bounciness (Bullet multiplies
// them, so a bouncy ball would not bounce off a plain floor). Called only for
// contacts where one side has a bounciness.
bool CombineBounciness(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                       const btCollisionObjectWrapper* b, int, int) {
  // A ball of 0.8 on a floor of 0 gets 0.8 here, where the product would be 0.
  cp.m_combinedRestitution = std::max(a->getCollisionObject()->getRestitution(),
                                      b->getCollisionObject()->getRestitution());
  return true;
}

btVector3 Bt(const Vector3& v) {
  return {v.x, v.y, v.z};
}
Vector3 Glm(const btVector3& v) {
  return {float(v.x()), float(v.y()), float(v.z())};
}
btQuaternion Bt(const Quaternion& q) {
  return {q.x, q.y, q.z, q.w};
}
Quaternion Glm(const btQuaternion& q) {
  // The constructor here takes w first, while btQuaternion takes it last; mixing the two orders
  // would give a wrong rotation without any error.
  return Quaternion(float(q.w()), float(q.x()), float(q.y()), float(q.z()));
}

// The tolerance grows with the size of a: 1e-6 up to a scale of 1, 1e-4 at a scale of 100.
// Rounding noise in a recomputed scale therefore does not cause shapes to be rebuilt.
bool SameScale(const Vector3& a, const Vector3& b) {
  return glm::all(
      glm::lessThanEqual(glm::abs(a - b), Vector3(1e-6f) * glm::max(glm::abs(a), 1.0f)));
}

// Candidate objects whose bounds the ray crosses, from the broad phase.
struct Candidates : btBroadphaseRayCallback {
  std::vector<const btCollisionObject*>* out = nullptr;
  bool process(const btBroadphaseProxy* proxy) override {
    out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

// Runs a callback and logs what it throws, so one failing component neither stops the step nor
// keeps the remaining components from being called.
template <class F>
void Guarded(const char* what, GameObject& go, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Debug::LogError(std::string(what) + " of '" + go.name() + "' failed: " + e.what());
  } catch (...) {
    Debug::LogError(std::string(what) + " of '" + go.name() + "' failed");
  }
}

}  // namespace

// Defaulted here, where the Bullet types are complete, so that the objects the states own can be
// destroyed.
ColliderState::~ColliderState() = default;
RigidbodyState::~RigidbodyState() = default;

// Holds the Bullet objects and the lists of joined components. Members are destroyed in reverse
// order, so the world goes before the solver, broad phase, dispatcher and configuration it points
// to; keep the declarations in this order.
struct PhysicsWorld::Impl {
  std::unique_ptr<btDefaultCollisionConfiguration> configuration;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;

  std::vector<Collider*> colliders;
  std::vector<Rigidbody*> bodies;
  // Pairs of objects touching after the last step.
  std::set<std::pair<const btCollisionObject*, const btCollisionObject*>> touching;

  // Both pointers are weak, so the cache keeps neither a mesh nor its shape alive. The version
  // tells which state of the mesh the shape was built from.
  struct MeshEntry {
    std::weak_ptr<const Mesh> data;
    std::uint64_t version = 0;
    std::weak_ptr<const TriangleMeshShape> shape;
  };
  std::map<const Mesh*, MeshEntry> meshes;

  std::vector<const btCollisionObject*> candidates;  // reused by ray casts

  // Later calls return at once, so the gravity passed in counts for the first call; after that
  // PhysicsWorld::gravity changes it. The contact callback is a Bullet global, shared by every
  // world in the process.
  void Make(const Vector3& gravity) {
    if (world) return;
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                      solver.get(), configuration.get());
    world->setGravity(Bt(gravity));
    gContactAddedCallback = CombineBounciness;
    // Static objects are updated when their transforms move, not every step.
    world->setForceUpdateAllAabbs(false);
  }

  // Pairs are kept as raw addresses. An entry left behind by a removed object could match a new
  // object at the same address and swallow its first OnCollisionEnter.
  void ForgetPairsOf(const btCollisionObject* o) {
    for (auto it = touching.begin(); it != touching.end();)
      it = (it->first == o || it->second == o) ? touching.erase(it) : std::next(it);
  }

  // --- Standalone colliders ---------------------------------------------------
  void Unlink(ColliderState& s) {
    if (s.inWorld) {
      world->removeCollisionObject(s.object.get());
      ForgetPairsOf(s.object.get());
      s.inWorld = false;
    }
  }

  // Updates a collider that stands alone. It either finds nothing to do, rebuilds the shape for a
  // new scale or form, or just moves the existing object.
  void SyncCollider(Collider& c) {
    ColliderState& s = *c.state_;
    // Checked before the early return for body parts, so that an edited shape also marks the
    // body's compound for rebuilding.
    if (s.shapeVersion != c.ShapeVersion()) {
      s.shapeVersion = c.ShapeVersion();
      s.shapeDirty = true;
      if (s.body) s.body->state_->shapeDirty = true;
    }
    if (s.body) return;  // moved with its body
    Transform* t = c.transform();
    if (!s.shapeDirty && s.version == t->version()) return;
    Collider::Pose pose = c.CurrentPose();
    if (s.shapeDirty || !SameScale(pose.scale, s.scale)) {
      // The object leaves the world before its shape is replaced, because Bullet refers to the
      // shape by raw pointer and the assignment below releases the old one.
      Unlink(s);
      s.shape = c.MakeShape(pose.scale, false, s.offset);
      s.scale = pose.scale;
      s.shapeDirty = false;
      // Without a shape the collider stays out of the world. Recording the version avoids trying
      // again until the shape is marked dirty or the scale changes.
      if (!s.shape) {
        s.version = t->version();
        return;
      }
      if (!s.object) {
        s.object = std::make_unique<btCollisionObject>();
        s.object->setUserPointer(&c);
        s.object->setUserIndex(kColliderObject);
      }
      s.object->setCollisionShape(s.shape.get());
      // A trigger gets no contact response, which FixedStep also uses to leave it out of collision
      // events. The material flag makes Bullet call CombineBounciness, so it is set just for
      // bouncy colliders.
      int flags = btCollisionObject::CF_STATIC_OBJECT;
      if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      if (c.bounciness() > 0) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
      s.object->setCollisionFlags(flags);
      s.object->setRestitution(c.bounciness());
      // MakeShape reports where the shape's centre lies relative to the object, and that offset
      // turns with it. With a quarter turn about z, an offset of (1, 0, 0) is added as (0, 1, 0).
      s.object->setWorldTransform(
          btTransform(Bt(pose.rotation), Bt(pose.position + pose.rotation * s.offset)));
      // Static objects are not paired with one another. Kinematic bodies use the same group and
      // mask, so they do not meet standalone colliders either.
      world->addCollisionObject(s.object.get(), btBroadphaseProxy::StaticFilter,
                                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      s.inWorld = true;
    } else if (s.inWorld) {
      s.object->setWorldTransform(
          btTransform(Bt(pose.rotation), Bt(pose.position + pose.rotation * s.offset)));
      // Needed because Make turns off the update of all bounds: without it the broad phase would
      // keep the old box and rays would miss the collider at its new place.
      world->updateSingleAabb(s.object.get());
    }
    s.version = t->version();
  }

  // --- Bodies -----------------------------------------------------------------
  void Unlink(RigidbodyState& s) {
    if (s.inWorld) {
      world->removeRigidBody(s.body.get());
      ForgetPairsOf(s.body.get());
      s.inWorld = false;
    }
  }

  // Builds or rebuilds the Bullet body from the component and its colliders. The body is taken out
  // first and added again at the end, so that shape, mass and collision groups change while Bullet
  // is not using it.
  void RebuildBody(Rigidbody& rb) {
    RigidbodyState& s = *rb.state_;
    Unlink(s);
    // An existing body knows its current velocity best. For a first build the component's own
    // fields are used, which RemoveFromWorld fills when a body leaves.
    Vector3 velocity = s.body ? Glm(s.body->getLinearVelocity()) : rb.velocity_;
    Vector3 angular = s.body ? Glm(s.body->getAngularVelocity()) : rb.angularVelocity_;
    Transform* t = rb.transform();
    Vector3 scale = glm::abs(t->lossyScale());
    bool dynamic = !rb.isKinematic_;

    // The compound refers to its children by raw pointer while s.shapes owns them, so the old
    // compound is replaced before the old shapes are cleared. The false argument leaves out the
    // tree over the children.
    s.compound = std::make_unique<btCompoundShape>(false, int(s.colliders.size()));
    s.shapes.clear();
    std::vector<Vector3> offsets;
    for (Collider* c : s.colliders) {
      Vector3 offset(0);
      auto shape = c->MakeShape(scale, dynamic, offset);
      if (!shape) continue;
      s.compound->addChildShape(btTransform(btQuaternion::getIdentity(), Bt(offset)), shape.get());
      s.shapes.push_back(std::move(shape));
      offsets.push_back(offset);
    }
    if (s.shapes.empty()) {
      // A body without colliders still moves; a speck keeps its bounds sane.
      s.shapes.push_back(std::make_unique<btSphereShape>(0.01f));
      s.compound->addChildShape(btTransform::getIdentity(), s.shapes.back().get());
      offsets.push_back(Vector3(0));
    }
    bool solid = !s.colliders.empty();
    float bounciness = 0;
    // Restitution belongs to the whole Bullet object, not to a child shape, so the bounciest part
    // decides for all of them.
    for (Collider* c : s.colliders) bounciness = std::max(bounciness, c->bounciness());
    s.scale = scale;
    s.shapeDirty = false;

    // Bullet treats zero mass as immovable, which is what a kinematic body needs.
    btScalar mass = dynamic ? rb.mass_ : 0;
    btVector3 inertia(0, 0, 0);
    if (dynamic) {
      // A compound takes its inertia from its bounding box, so a single centred shape is asked
      // directly. For a sphere of radius 1 and mass 1 that gives 0.4 instead of about 0.67, and it
      // rolls as a ball should.
      if (s.shapes.size() == 1 && offsets[0] == Vector3(0)) {
        s.shapes[0]->calculateLocalInertia(mass, inertia);
      } else {
        s.compound->calculateLocalInertia(mass, inertia);
      }
    }
    if (!s.body) {
      // No motion state is passed: FixedStep copies the poses back to the transforms itself.
      btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, s.compound.get(), inertia);
      s.body = std::make_unique<btRigidBody>(info);
      s.body->setUserPointer(&rb);
      s.body->setUserIndex(kBodyObject);
    } else {
      s.body->setCollisionShape(s.compound.get());
      s.body->setMassProps(mass, inertia);
    }
    // Bodies slower than this may fall asleep (Bullet's default stops slow rolls).
    s.body->setSleepingThresholds(0.1f, 0.1f);
    // Drag d slows a body by a factor e^-d per second; Bullet keeps (1 - damping)
    // of the speed per second.
    s.body->setDamping(1 - std::exp(-rb.drag_), 1 - std::exp(-rb.angularDrag_));
    // Read after the mass is set, because setMassProps marks a body of zero mass as static. Both
    // bits are cleared so that a body switched between kinematic and dynamic keeps no trace of its
    // former kind.
    int flags = s.body->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (!dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (bounciness > 0) {
      flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    } else {
      flags &= ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    }
    s.body->setRestitution(bounciness);
    // A body without colliders has just the speck as its shape, which must not push anything.
    if (solid) {
      flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    } else {
      flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    s.body->setCollisionFlags(flags);
    s.body->setActivationState(dynamic ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    // setActivationState does not replace DISABLE_DEACTIVATION. A body that was kinematic would
    // keep that state and never sleep, so the change is forced.
    if (dynamic) s.body->forceActivationState(ACTIVE_TAG);
    s.body->setWorldTransform(btTransform(Bt(t->rotation()), Bt(t->position())));
    // Both poses are set alike so that the jump to the new place is not taken for movement.
    s.body->setInterpolationWorldTransform(s.body->getWorldTransform());
    int group = dynamic ? btBroadphaseProxy::DefaultFilter : btBroadphaseProxy::StaticFilter;
    int mask = dynamic ? btBroadphaseProxy::AllFilter
                       : btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
    world->addRigidBody(s.body.get(), group, mask);
    if (dynamic) {
      // Comes after addRigidBody, which gives a new dynamic body the world's gravity and would
      // overwrite the choice made here. The flag then keeps later changes of world gravity from
      // reaching a body that does not use it.
      s.body->setGravity(rb.useGravity_ ? world->getGravity() : btVector3(0, 0, 0));
      s.body->setFlags(s.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      s.body->setLinearVelocity(Bt(velocity));
      s.body->setAngularVelocity(Bt(angular));
    } else {
      s.body->setLinearVelocity(btVector3(0, 0, 0));
      s.body->setAngularVelocity(btVector3(0, 0, 0));
    }
    s.inWorld = true;
    s.version = t->version();
  }

  // Rebuilds the body when its shape or scale changed, teleports it when just its pose changed,
  // and otherwise leaves it to the simulation. The version comparison tells a move made by code
  // from the pose FixedStep wrote.
  void SyncBody(Rigidbody& rb) {
    RigidbodyState& s = *rb.state_;
    Transform* t = rb.transform();
    if (s.shapeDirty ||
        (s.version != t->version() && !SameScale(glm::abs(t->lossyScale()), s.scale))) {
      RebuildBody(rb);
      return;
    }
    if (s.version == t->version()) return;
    // Moved from code: teleport, keeping the velocity.
    btTransform pose(Bt(t->rotation()), Bt(t->position()));
    s.body->setWorldTransform(pose);
    s.body->setInterpolationWorldTransform(pose);
    // A sleeping body would otherwise hang at its new place without falling.
    s.body->activate(true);
    world->updateSingleAabb(s.body.get());
    s.version = t->version();
  }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
  // Scenes go before modules, so all have left by now; this is a safety net
  // that keeps Bullet from reaching freed objects.
  for (Collider* c : impl_->colliders) {
    if (impl_->world) impl_->Unlink(*c->state_);
    c->state_.reset();
  }
  for (Rigidbody* rb : impl_->bodies) {
    if (impl_->world) impl_->Unlink(*rb->state_);
    rb->state_.reset();
  }
}

PhysicsWorld* PhysicsWorld::Find() {
  return Engine::HasCurrent() ? Engine::Current().GetModule<PhysicsWorld>() : nullptr;
}

// Without a world the value is just stored, and Make uses it later. With one, the bodies are
// updated one by one because they are flagged to ignore world gravity, and they are woken so that
// resting ones react. Bodies not yet built read the new value in RebuildBody.
void PhysicsWorld::gravity(const Vector3& g) {
  gravity_ = g;
  if (!impl_->world) return;
  impl_->world->setGravity(Bt(g));
  for (Rigidbody* rb : impl_->bodies)
    if (rb->state_->body && rb->useGravity_ && !rb->isKinematic_) {
      rb->state_->body->setGravity(Bt(g));
      rb->state_->body->activate(true);
    }
}

int PhysicsWorld::colliderCount() const {
  return static_cast<int>(impl_->colliders.size());
}
int PhysicsWorld::bodyCount() const {
  return static_cast<int>(impl_->bodies.size());
}
// Becomes true when the first collider or body joins and stays true after they have all left.
bool PhysicsWorld::simulating() const {
  return impl_->world != nullptr;
}

// --- Membership ----------------------------------------------------------------

void PhysicsWorld::Add(Collider& c) {
  // A second call is ignored, so a collider is listed once.
  if (c.state_) return;
  impl_->Make(gravity_);
  c.state_ = std::make_unique<ColliderState>();
  ColliderState& s = *c.state_;
  s.world = this;
  s.index = static_cast<int>(impl_->colliders.size());
  impl_->colliders.push_back(&c);
  // Triggers stay separate objects: a body's parts all push.
  Rigidbody* rb = c.isTrigger() ? nullptr : c.attachedRigidbody();
  // If the body has not joined yet, the collider starts out standalone and Add(Rigidbody&) claims
  // it later. Either order of joining leads to the same links.
  if (rb && rb->state_) {
    s.body = rb;
    rb->state_->colliders.push_back(&c);
    rb->state_->shapeDirty = true;
  }
}

void PhysicsWorld::Add(Rigidbody& rb) {
  // Just the bookkeeping is done here; the Bullet body is made by RebuildBody.
  if (rb.state_) return;
  impl_->Make(gravity_);
  rb.state_ = std::make_unique<RigidbodyState>();
  RigidbodyState& s = *rb.state_;
  s.world = this;
  s.index = static_cast<int>(impl_->bodies.size());
  impl_->bodies.push_back(&rb);
  // Take over the colliders already on this object.
  for (Collider* c : rb.gameObject()->GetComponents<Collider>()) {
    if (!c->state_ || c->state_->world != this || c->isTrigger()) continue;
    // The collider's own static object must go, or the new body would collide with a copy of its
    // own part.
    impl_->Unlink(*c->state_);
    c->state_->body = &rb;
    s.colliders.push_back(c);
  }
}

void PhysicsWorld::RemoveFromWorld(Collider& c) {
  if (!c.state_) return;
  PhysicsWorld* self = c.state_->world;
  Impl& impl = *self->impl_;
  ColliderState& s = *c.state_;
  impl.Unlink(s);
  // The body's compound still contains the old shape until the next sync, so the body is marked
  // for a rebuild.
  if (s.body && s.body->state_) {
    auto& v = s.body->state_->colliders;
    v.erase(std::remove(v.begin(), v.end(), &c), v.end());
    s.body->state_->shapeDirty = true;
  }
  // The last collider takes the freed place and learns its new index, which makes removal quick
  // but does not keep the order. This also holds when c is itself the last, as its state is reset
  // afterwards.
  int i = s.index;
  impl.colliders[i] = impl.colliders.back();
  impl.colliders[i]->state_->index = i;
  impl.colliders.pop_back();
  c.state_.reset();
}

void PhysicsWorld::RemoveFromWorld(Rigidbody& rb) {
  if (!rb.state_) return;
  PhysicsWorld* self = rb.state_->world;
  Impl& impl = *self->impl_;
  RigidbodyState& s = *rb.state_;
  // The velocities are saved in the component so that a body that leaves and rejoins carries on at
  // the same speed.
  if (s.body) {
    rb.velocity_ = Glm(s.body->getLinearVelocity());
    rb.angularVelocity_ = Glm(s.body->getAngularVelocity());
  }
  impl.Unlink(s);
  // Its colliders become separate static colliders again.
  for (Collider* c : s.colliders) {
    c->state_->body = nullptr;
    // Their transforms may not have moved, in which case SyncCollider would see nothing to do; the
    // mark makes it build their separate objects.
    c->state_->shapeDirty = true;
  }
  int i = s.index;
  impl.bodies[i] = impl.bodies.back();
  impl.bodies[i]->state_->index = i;
  impl.bodies.pop_back();
  rb.state_.reset();
}

void PhysicsWorld::MarkShapeChanged(Collider& c) {
  if (!c.state_) return;
  // Fetched first because RemoveFromWorld destroys the state that holds it. Rejoining also drops
  // the remembered contacts, so one that persists is reported as new after the next step.
  PhysicsWorld* self = c.state_->world;
  // Rejoining sorts out standalone versus body part (isTrigger may have changed).
  RemoveFromWorld(c);
  self->Add(c);
}

// Brings a single body up to date outside a step, so that its Bullet object matches the component.
// It does nothing for a body that has not joined.
void PhysicsWorld::Prepare(Rigidbody& rb) {
  if (rb.state_) rb.state_->world->impl_->SyncBody(rb);
}

// Marks the body instead of rebuilding it, so several changes between two syncs cost one rebuild.
void PhysicsWorld::MarkBodyChanged(Rigidbody& rb) {
  if (rb.state_) rb.state_->shapeDirty = true;
}

// Lets colliders that use the same mesh share one triangle shape. The callers keep the shape
// alive, and entries whose mesh or shape has gone are swept out on each call. The mesh must not be
// null.
std::shared_ptr<const TriangleMeshShape> PhysicsWorld::MeshShapeFor(
    const std::shared_ptr<const Mesh>& mesh, const std::string& owner) {
  auto& cache = impl_->meshes;
  for (auto it = cache.begin(); it != cache.end();)
    it = it->second.data.expired() || it->second.shape.expired() ? cache.erase(it) : std::next(it);
  auto it = cache.find(mesh.get());
  // The address alone is not enough: a new mesh may sit where a freed one was, and an edited mesh
  // keeps its address but changes its version.
  if (it != cache.end() && it->second.data.lock() == mesh && it->second.version == mesh->version())
    if (auto shape = it->second.shape.lock()) return shape;
  auto shape = std::make_shared<const TriangleMeshShape>(mesh->vertices(), mesh->uv(),
                                                         mesh->triangles(), owner);
  cache[mesh.get()] = {mesh, mesh->version(), shape};
  return shape;
}

// --- Sync and step ---------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
  if (!impl_->world) return;
  // Colliders first: an edited mesh marks its body for a rebuild.
  for (Collider* c : impl_->colliders) impl_->SyncCollider(*c);
  for (Rigidbody* rb : impl_->bodies) impl_->SyncBody(*rb);
}

// Runs one step: transforms go in, gathered forces are applied, Bullet moves the bodies, the poses
// come back out, and new contacts are delivered last, when the world is consistent again.
void PhysicsWorld::FixedStep(float dt) {
  Impl& impl = *impl_;
  // Without bodies nothing moves or touches: colliders are brought up to date
  // by the queries themselves.
  if (!impl.world || impl.bodies.empty()) return;
  SyncTransforms();

  for (Rigidbody* rb : impl.bodies) {
    RigidbodyState& s = *rb->state_;
    btRigidBody* body = s.body.get();
    // Kept from before the step because the solver changes the velocities of colliding bodies,
    // while relativeVelocity should tell how fast they met.
    s.velocityBeforeStep = Glm(body->getLinearVelocity());
    if (rb->isKinematic_) {
      // Forces on a kinematic body are dropped, so they do not pile up and burst out when it
      // becomes dynamic.
      rb->force_ = rb->acceleration_ = rb->torque_ = rb->angularAcceleration_ = Vector3(0);
      continue;
    }
    // An acceleration acts regardless of mass, so it is multiplied by it: 3 on a mass of 2 becomes
    // a force of 6, which Bullet divides by the mass again.
    Vector3 force = rb->force_ + rb->acceleration_ * rb->mass_;
    if (force != Vector3(0)) {
      body->applyCentralForce(Bt(force));
      body->activate(true);
    }
    if (rb->torque_ != Vector3(0)) {
      body->applyTorque(Bt(rb->torque_));
      body->activate(true);
    }
    if (rb->angularAcceleration_ != Vector3(0)) {
      // The torque for a wanted angular acceleration is inertia times acceleration. Bullet offers
      // the inverse tensor, which is inverted back here; a determinant of 0 has no inverse, so no
      // torque is applied then.
      btMatrix3x3 inertia = body->getInvInertiaTensorWorld();
      if (inertia.determinant() != 0)
        body->applyTorque(inertia.inverse() * Bt(rb->angularAcceleration_));
      body->activate(true);
    }
    // What was gathered counts for one step; code that wants a lasting push must add it again
    // before the next.
    rb->force_ = rb->acceleration_ = rb->torque_ = rb->angularAcceleration_ = Vector3(0);
  }

  // Zero substeps makes Bullet advance by exactly dt in a single step, with no time carried over
  // and no interpolated poses.
  impl.world->stepSimulation(dt, 0, dt);

  // Transforms out; bounds follow at once so that queries see the new places.
  for (Rigidbody* rb : impl.bodies) {
    RigidbodyState& s = *rb->state_;
    // A kinematic body is moved by its transform, so nothing is copied back.
    if (rb->isKinematic_ || !s.inWorld) continue;
    const btTransform& x = s.body->getWorldTransform();
    Transform* t = rb->transform();
    t->SetPositionAndRotation(Glm(x.getOrigin()), Glm(x.getRotation()));
    // Taken after the write, so that SyncBody does not mistake the simulated pose for a move from
    // code, which would teleport the body and keep it awake.
    s.version = t->version();
    impl.world->updateSingleAabb(s.body.get());
  }

  // New touching pairs become OnCollisionEnter on both sides.
  struct Side {
    Collider* collider = nullptr;
    Rigidbody* body = nullptr;
  };
  auto sideOf = [](const btCollisionObject* o, int part) -> Side {
    // A standalone collider is a side without a body.
    if (o->getUserIndex() == kColliderObject) return {static_cast<Collider*>(o->getUserPointer())};
    auto* rb = static_cast<Rigidbody*>(o->getUserPointer());
    auto& parts = rb->state_->colliders;
    // The compound's child index names the part.
    Collider* c = part >= 0 && part < int(parts.size()) ? parts[part]
                  : parts.empty()                       ? nullptr
                                                        : parts[0];
    return {c, rb};
  };
  // Holds the target by Ref because an earlier callback may destroy it before its turn comes.
  struct Pending {
    Ref<GameObject> target;
    Collision collision;
  };
  std::vector<Pending> pending;
  std::set<std::pair<const btCollisionObject*, const btCollisionObject*>> now;
  btDispatcher* dispatcher = impl.world->getDispatcher();
  for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    if (!a->hasContactResponse() || !b->hasContactResponse()) continue;  // triggers
    std::vector<int> points;
    // Bullet keeps points that are still slightly apart. A distance of 0.005 or -0.02 counts as
    // touching, 0.015 does not yet.
    for (int p = 0; p < m->getNumContacts(); ++p)
      if (m->getContactPoint(p).getDistance() <= kContactOffset) points.push_back(p);
    if (points.empty()) continue;
    // Ordered by address, so the pair has the same key whichever object the manifold lists first.
    auto key = a < b ? std::make_pair(a, b) : std::make_pair(b, a);
    now.insert(key);
    // The pair is already in now at this point, so a lasting contact stays remembered without
    // being reported again.
    if (impl.touching.count(key)) continue;

    const btManifoldPoint& first = m->getContactPoint(points[0]);
    Side sa = sideOf(a, first.m_index0), sb = sideOf(b, first.m_index1);
    if (!sa.collider || !sb.collider) continue;
    Vector3 va = sa.body ? sa.body->state_->velocityBeforeStep : Vector3(0);
    Vector3 vb = sb.body ? sb.body->state_->velocityBeforeStep : Vector3(0);
    auto make = [&](const Side& self, const Side& other, bool selfIsA, const Vector3& vSelf,
                    const Vector3& vOther) {
      Collision c;
      c.collider = other.collider;
      c.rigidbody = other.body;
      // Seen from self. A ball falling at (0, -5, 0) onto a still floor receives (0, 5, 0), and
      // the floor receives (0, -5, 0).
      c.relativeVelocity = vOther - vSelf;
      for (int p : points) {
        const btManifoldPoint& mp = m->getContactPoint(p);
        ContactPoint cp;
        // The two surfaces rarely coincide exactly, so the middle between their points is used,
        // which is the same for both sides.
        cp.point = (Glm(mp.getPositionWorldOnA()) + Glm(mp.getPositionWorldOnB())) * 0.5f;
        // Bullet's normal points from B towards A.
        Vector3 n = Glm(mp.m_normalWorldOnB);
        // The sign is chosen so that the normal points towards the object that receives the event.
        cp.normal = selfIsA ? n : -n;
        cp.separation = mp.getDistance();
        cp.thisCollider = self.collider;
        cp.otherCollider = other.collider;
        c.contacts.push_back(cp);
      }
      return c;
    };
    pending.push_back({sa.collider->gameObject(), make(sa, sb, true, va, vb)});
    pending.push_back({sb.collider->gameObject(), make(sb, sa, false, vb, va)});
  }
  // Replaced as a whole, so pairs that parted are forgotten and report again when they next meet.
  // It happens before the callbacks so that an object removed by one of them is erased from the
  // current set.
  impl.touching = std::move(now);

  // Callbacks after the walk: they may change the world. A snapshot of each
  // object's components, so added or removed ones do not disturb the loop.
  for (auto& p : pending) {
    GameObject* go = p.target.get();
    if (!go || go->destroyRequested() || !go->activeInHierarchy()) continue;
    std::vector<Ref<Component>> snapshot;
    for (auto& c : go->components()) snapshot.emplace_back(c.get());
    for (auto& r : snapshot) {
      Component* c = r.get();
      // Checked again right before the call, since an earlier component in the snapshot may have
      // destroyed this one.
      if (!c || !c->created() || c->destroyRequested()) continue;
      Guarded("OnCollisionEnter", *go, [&] { c->OnCollisionEnter(p.collision); });
    }
  }
}

// --- Ray casts ---------------------------------------------------------------------

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits;
  Impl& impl = *impl_;
  // The negated comparison also refuses a NaN distance.
  if (!impl.world || impl.colliders.empty() || !(maxDistance > 0)) return hits;
  // The length test refuses zero and NaN directions. The code below multiplies distances straight
  // into the direction, so it counts on a length of 1.
  if (!std::isfinite(ray.origin.x) || !std::isfinite(ray.origin.y) ||
      !std::isfinite(ray.origin.z) || !(glm::length(ray.direction) > 0.5f))
    return hits;
  bool withTriggers = triggers == QueryTriggerInteraction::UseGlobal
                          ? queriesHitTriggers_
                          : triggers == QueryTriggerInteraction::Collide;
  // Brings the bounds up to date first, as objects may have moved since the last step and the
  // broad phase would look for them in their old places.
  SyncTransforms();

  // An unlimited ray is cut where it leaves everything, which keeps the broad
  // phase's float arithmetic precise.
  btVector3 lo, hi;
  impl.broadphase->getBroadphaseAabb(lo, hi);
  glm::dvec3 o(ray.origin), d(ray.direction);
  double tExit;
  double tEnter = 0;
  // The box of everything is widened by 1 on all sides, so flat scenes keep some thickness and
  // objects on the edge are not cut off. A ray that misses this box can hit nothing.
  if (!raymath::CrossBox(o, d, glm::dvec3(Glm(lo)) - 1.0, glm::dvec3(Glm(hi)) + 1.0, tEnter, tExit))
    return hits;
  double length = std::min<double>(maxDistance, tExit);
  glm::dvec3 end = o + d * length;
  btVector3 from = Bt(ray.origin), to(btScalar(end.x), btScalar(end.y), btScalar(end.z));

  Candidates cb;
  impl.candidates.clear();
  cb.out = &impl.candidates;
  btVector3 dir = Bt(ray.direction);
  for (int i = 0; i < 3; ++i) {
    // The box test multiplies by the inverse direction. A component of 0 gets a very large number
    // in place of a division by zero, and the signs pick the nearer face on each axis.
    cb.m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
    cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0;
  }
  // The length of the cut ray along its direction: for a unit direction and an end 10 away, this
  // is 10.
  cb.m_lambda_max = dir.dot(to - from);
  impl.broadphase->rayTest(from, to, cb);

  bool backfaces = queriesHitBackfaces_;
  // The broad phase compares just bounds, so each candidate is filtered and then tested exactly.
  // IntersectRay gets the original ray and distance, so rounding of the cut end point does not
  // affect the result.
  auto test = [&](Collider* c) {
    if (!c->isActiveAndEnabled()) return;
    if (c->isTrigger() && !withTriggers) return;
    int layer = c->gameObject()->layer();
    if (layer < 0 || layer > 31 || !(layerMask & (1 << layer))) return;
    RaycastHit h;
    if (!c->IntersectRay(ray, maxDistance, backfaces, h)) return;
    h.collider = c;
    hits.push_back(std::move(h));
  };
  for (const btCollisionObject* obj : impl.candidates) {
    if (obj->getUserIndex() == kColliderObject) {
      test(static_cast<Collider*>(obj->getUserPointer()));
    } else if (obj->getUserIndex() == kBodyObject) {
      // The bounds cover the whole compound, so all parts are tested. Triggers are not among them:
      // they have their own objects and arrive through the branch above.
      for (Collider* c : static_cast<Rigidbody*>(obj->getUserPointer())->state_->colliders) test(c);
    }
  }
  // Hits at equal distance stay in the order in which the broad phase offered them.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance < b.distance;
  });
  return hits;
}

}  // namespace engine

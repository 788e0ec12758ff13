// 2D ray casts on Box2D 2.4. Each enabled 2D collider is one static body with
// one fixture; nothing is ever stepped. Box2D reports each fixture's entry
// point along the ray in no particular order, and nothing for a ray that
// starts inside a shape, so starting points are found with a point query.
#include "engine/physics/Physics2DWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

namespace engine {
namespace {

// Reads back the collider pointer kept in the fixture's user data; both query callbacks rely on it
// to turn a Box2D fixture into an engine collider.
Collider2D* Owner(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

// Collects ray entry points into the caller's list. RaycastAll fills skip from the point query
// first, so a collider hit at the origin is not reported again if another of its fixtures lies
// further along the ray.
struct AllHits : b2RayCastCallback {
  std::vector<RaycastHit2D>* hits = nullptr;
  Vector2 origin{0};
  std::vector<const Collider2D*> skip;  // already hit at the origin
  float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float) override {
    Collider2D* c = Owner(f);
    if (std::find(skip.begin(), skip.end(), c) != skip.end()) return 1;
    RaycastHit2D h;
    h.point = {p.x, p.y};
    h.normal = {n.x, n.y};
    // Measured from the origin, not taken from Box2D's fraction, which refers to the shortened ray
    // that RaycastAll casts.
    h.distance = glm::distance(origin, h.point);
    h.collider = c;
    hits->push_back(std::move(h));
    return 1;  // keep the full length: every fixture is wanted
  }
};

// QueryAABB offers fixtures whose boxes overlap a tiny square; TestPoint then decides whether the
// point really lies in the shape. Returning true keeps the query going, since shapes may overlap
// there.
struct AtPoint : b2QueryCallback {
  b2Vec2 point;
  std::vector<Collider2D*> found;
  bool ReportFixture(b2Fixture* f) override {
    if (f->TestPoint(point)) found.push_back(Owner(f));
    return true;
  }
};

}  // namespace

struct Physics2DWorld::Impl {
  std::unique_ptr<b2World> world;
  std::vector<Collider2D*> colliders;

  void Make() {
    if (!world) world = std::make_unique<b2World>(b2Vec2(0, 0));
  }

  // Brings one collider's body in line with its transform. After the first call the body exists
  // even if MakeFixture gave it no shape, which lets RaycastAll walk its fixture list without a
  // null check.
  void Sync(Collider2D& c) {
    Collider2DState& s = *c.state_;
    Transform* t = c.transform();
    if (!s.shapeDirty && s.version == t->version()) return;
    Vector3 p = t->position();
    // The 2D angle is the direction of the rotated x axis seen in the xy plane. A quarter turn
    // about z gives x = (0, 1, 0), and atan2(1, 0) is 90 degrees.
    Vector3 x = t->rotation() * vec3::right;
    float angle = std::atan2(x.y, x.x);
    Vector3 ls = glm::abs(t->lossyScale());
    Vector2 scale(ls.x, ls.y);
    if (!s.body) {
      b2BodyDef def;
      def.type = b2_staticBody;
      s.body = world->CreateBody(&def);
    }
    s.body->SetTransform(b2Vec2(p.x, p.y), angle);
    // Moving or turning keeps the fixtures. They depend on scale, so a new scale or a changed
    // shape destroys them and makes new ones.
    if (s.shapeDirty || scale != s.scale) {
      while (b2Fixture* f = s.body->GetFixtureList()) s.body->DestroyFixture(f);
      s.hasShape = c.MakeFixture(*s.body, scale);
      s.scale = scale;
      s.shapeDirty = false;
    }
    s.version = t->version();
  }
};

Physics2DWorld::Physics2DWorld() : impl_(std::make_unique<Impl>()) {}

// The states go without DestroyBody, because the b2World frees its bodies itself when impl_ is
// destroyed afterwards.
Physics2DWorld::~Physics2DWorld() {
  // Scenes go before modules; this only guards against a body outliving the world.
  for (Collider2D* c : impl_->colliders) c->state_.reset();
}

Physics2DWorld* Physics2DWorld::Find() {
  return Engine::HasCurrent() ? Engine::Current().GetModule<Physics2DWorld>() : nullptr;
}

int Physics2DWorld::colliderCount() const {
  return static_cast<int>(impl_->colliders.size());
}

// Joining twice does nothing. The body is left to Sync, so a collider that joins and leaves
// between two ray casts costs no Box2D work.
void Physics2DWorld::Add(Collider2D& c) {
  if (c.state_) return;
  impl_->Make();
  c.state_ = std::make_unique<Collider2DState>();
  c.state_->world = this;
  c.state_->index = static_cast<int>(impl_->colliders.size());
  impl_->colliders.push_back(&c);
}

void Physics2DWorld::RemoveFromWorld(Collider2D& c) {
  if (!c.state_) return;
  Impl& impl = *c.state_->world->impl_;
  if (c.state_->body) impl.world->DestroyBody(c.state_->body);
  // The last collider fills the gap, so removal takes constant time but changes the order. With
  // three colliders, removing index 0 moves index 2 there and updates its stored index. The state
  // must outlive these lines because c may itself be the last one.
  int i = c.state_->index;
  impl.colliders[i] = impl.colliders.back();
  impl.colliders[i]->state_->index = i;
  impl.colliders.pop_back();
  c.state_.reset();
}

void Physics2DWorld::MarkShapeChanged(Collider2D& c) {
  if (c.state_) c.state_->shapeDirty = true;
}

std::vector<RaycastHit2D> Physics2DWorld::RaycastAll(const Vector2& origin,
                                                     const Vector2& direction, float distance,
                                                     int layerMask) {
  std::vector<RaycastHit2D> hits;
  Impl& impl = *impl_;
  // Written as a negation so that a NaN distance is refused along with negative ones. Infinity
  // passes and is cut further down.
  if (impl.colliders.empty() || !(distance >= 0) || !std::isfinite(origin.x) ||
      !std::isfinite(origin.y) || !std::isfinite(direction.x) || !std::isfinite(direction.y))
    return hits;
  // The box around every shape: it bounds an unlimited cast.
  b2AABB all;
  bool any = false;
  for (Collider2D* c : impl.colliders) {
    // Must come before the boxes are read, or the bounds would describe old places.
    impl.Sync(*c);
    for (b2Fixture* f = c->state_->body->GetFixtureList(); f; f = f->GetNext()) {
      const b2AABB& box = f->GetAABB(0);
      if (!any) {
        all = box;
        any = true;
      } else {
        all.Combine(box);
      }
    }
  }
  if (!any) return hits;

  auto wanted = [&](const Collider2D* c) {
    if (!c || !c->isActiveAndEnabled()) return false;
    if (c->isTrigger() && !queriesHitTriggers_) return false;
    // A layer outside 0 to 31 has no bit in the mask and is not reported. With the default mask
    // ~4, layer 2 fails and layer 3 passes.
    int layer = c->gameObject()->layer();
    return layer >= 0 && layer < 32 && (layerMask & (1 << layer));
  };

  float len = glm::length(direction);
  Vector2 dir = len > 0 ? direction / len : Vector2(0);
  AllHits cast;
  cast.hits = &hits;
  cast.origin = origin;
  if (queriesStartInColliders_) {
    AtPoint at;
    at.point.Set(origin.x, origin.y);
    b2AABB box;
    box.lowerBound.Set(origin.x - 1e-4f, origin.y - 1e-4f);
    box.upperBound.Set(origin.x + 1e-4f, origin.y + 1e-4f);
    impl.world->QueryAABB(&at, box);
    for (Collider2D* c : at.found) {
      // A collider with several fixtures around the origin still gives one hit.
      if (std::find(cast.skip.begin(), cast.skip.end(), c) != cast.skip.end()) continue;
      cast.skip.push_back(c);
      RaycastHit2D h;
      h.point = origin;
      h.normal = -dir;
      h.collider = c;
      hits.push_back(std::move(h));
    }
  }
  if (len > 0 && distance > 0) {
    // Cut an unlimited ray where it leaves every shape: float fractions stay precise.
    Vector2 lo(all.lowerBound.x, all.lowerBound.y), hi(all.upperBound.x, all.upperBound.y);
    Vector2 c = (lo + hi) * 0.5f;
    // Distance to the centre plus half the diagonal reaches past every box, and 1 is added as
    // slack. For bounds (-1, -1) to (1, 1) seen from (-10, 0) this is 10 + 1.41 + 1 = 12.41.
    float reach = glm::distance(origin, c) + glm::length(hi - lo) * 0.5f + 1.0f;
    float length = std::min(distance, reach);
    Vector2 end = origin + dir * length;
    impl.world->RayCast(&cast, b2Vec2(origin.x, origin.y), b2Vec2(end.x, end.y));
  }
  // Filtering waits until both queries are done, so the callbacks stay simple and one rule covers
  // both kinds of hit.
  hits.erase(std::remove_if(hits.begin(), hits.end(),
                            [&](const RaycastHit2D& h) {
                              return !wanted(h.collider.get()) || h.distance > distance;
                            }),
             hits.end());
  // A hit at 2.5 on a ray of 10 has fraction 0.25; an infinite or zero distance has no usable
  // ratio and gives 0.
  for (auto& h : hits)
    h.fraction = std::isfinite(distance) && distance > 0 ? h.distance / distance : 0;
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
    return a.distance < b.distance;
  });
  return hits;
}

}  // namespace engine

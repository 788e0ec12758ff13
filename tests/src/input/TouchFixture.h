/*
 * Gives touch tests two ways to watch a press travel through the manager: a spy added to a hit
 * object is called through the touchable interface, while a ListenerLog subscribes to the
 * manager's own events. Spies given the same journal write into one list, so a test can check the
 * order of calls across objects. The builders return plain pointers that the caller does not
 * delete.
 */
#pragma once
// Builders for touch tests: a main camera at (0, 0, -10) looking along +z over
// the World's 1280 x 720 screen (its centre looks at the origin), a manager,
// spy touchables that record what reaches them, and colliders to hit.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/testing/World.h"
#include "src/input/TouchEventManager.h"

namespace touchtest {

using Corvale::Tools::IDragable;
using Corvale::Tools::ITouchable;
using Corvale::Tools::PointerData;
using Corvale::Tools::TouchEventManager;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using Kind = PointerData::TypeEvent;

// Half of 1280 and half of 720, so the ray through this point runs along the z axis and meets a
// box placed at x = 0, y = 0 in front of the camera.
inline const Vector2 kCentre{640, 360};

inline const char* KindName(Kind k) {
  switch (k) {
    case Kind::Release:
      return "Release";
    case Kind::Drag:
      return "Drag";
    case Kind::Stay:
      return "Stay";
    case Kind::Press:
      return "Press";
    case Kind::Cancel:
      return "Cancel";
  }
  return "?";
}

/// What the spies saw, in order: "name:Press:0".
using Journal = std::shared_ptr<std::vector<std::string>>;

inline std::string Entry(const std::string& who, const PointerData& pe) {
  return who + ":" + KindName(pe.Type()) + ":" + std::to_string(pe.IdPointer());
}

/// A touchable that writes each press, release and drag into a journal.
class SpyTouchable : public engine::Behaviour, public IDragable {
 public:
  SpyTouchable() = default;
  SpyTouchable(const SpyTouchable&) = default;

  Journal journal;
  bool accepts = true;
  bool throwOnPress = false;
  bool unsubscribeOnRelease = false;
  // Index i here, in hitPositions and in hitNormals belongs to the same press.
  std::vector<PointerData::Ptr> presses;
  /// The record's hit fields as they were during each OnPress (the record is shared).
  std::vector<Vector3> hitPositions, hitNormals;

  int IdInterraction() const override { return -1; }
  bool Enabled() const override { return accepts; }
  void Enabled(bool value) override { accepts = value; }
  void OnPress(PointerData::Ptr pe) override {
    presses.push_back(pe);
    hitPositions.push_back(pe->HitPosition);
    hitNormals.push_back(pe->HitNormal);
    if (journal) journal->push_back(Entry(gameObject()->name(), *pe));
    // Thrown after the press is stored and journalled, so a press that fails still shows in the
    // record.
    if (throwOnPress) throw std::runtime_error("press broke");
  }
  void OnRelease(PointerData::Ptr pe) override {
    if (journal) journal->push_back(Entry(gameObject()->name(), *pe));
    // Drops this spy from both events while the release is still being delivered. It goes through
    // Instance(), so a manager must exist at that point.
    if (unsubscribeOnRelease) {
      TouchEventManager::Instance()->OnRelease -= TouchEventManager::ReleaseListener(this);
      TouchEventManager::Instance()->OnDrag -= TouchEventManager::DragListener(this);
    }
  }
  void OnDrag(PointerData::Ptr pe) override {
    if (journal) journal->push_back(Entry(gameObject()->name(), *pe));
  }
};

inline engine::Camera* MakeCamera() {
  GameObject* go = GameObject::New("Main Camera");
  go->tag("MainCamera");
  go->transform()->position(Vector3(0, 0, -10));
  return go->AddComponent<engine::Camera>();
}

inline TouchEventManager* MakeManager(
    TouchEventManager::TouchRange range = TouchEventManager::TouchRange::D3) {
  GameObject* go = GameObject::New("TouchEventManager");
  auto* m = go->AddComponent<TouchEventManager>();
  m->range = range;
  return m;
}

inline GameObject* MakeBox(const std::string& name, Vector3 at, GameObject* parent = nullptr) {
  GameObject* go = GameObject::New(name);
  // Parent first, then position: false keeps the local values, so placing the box before parenting
  // would shift it. With a parent at x = 1 and at.x = 3, this order ends at world x = 3, the
  // reverse at 4.
  if (parent) go->transform()->SetParent(parent->transform(), false);
  go->transform()->position(at);
  go->AddComponent<engine::BoxCollider>();
  return go;
}

inline GameObject* MakeBox2D(const std::string& name, Vector2 at, GameObject* parent = nullptr) {
  GameObject* go = GameObject::New(name);
  if (parent) go->transform()->SetParent(parent->transform(), false);
  go->transform()->position(Vector3(at, 0));
  go->AddComponent<engine::BoxCollider2D>();
  return go;
}

inline SpyTouchable* AddSpy(GameObject* go, const Journal& journal) {
  auto* s = go->AddComponent<SpyTouchable>();
  s->journal = journal;
  return s;
}

inline Journal NewJournal() {
  return std::make_shared<std::vector<std::string>>();
}

/// Records every event of OnRelease and OnDrag (kind, id, position) as a listener.
struct ListenerLog {
  // The three vectors grow together, so one index describes one event in each.
  std::vector<Kind> kinds;
  std::vector<int> ids;
  std::vector<Vector2> positions;
  void Attach(TouchEventManager* m) {
    // The lambda holds this, so the log must stay at its address for as long as the manager can
    // raise events. Attaching twice would record each event twice.
    auto f = [this](PointerData::Ptr pe) {
      kinds.push_back(pe->Type());
      ids.push_back(pe->IdPointer());
      positions.push_back(pe->PointerPos());
    };
    m->OnRelease += TouchEventManager::Listener(f);
    m->OnDrag += TouchEventManager::Listener(f);
  }
  // Empties the record but keeps the subscriptions, so a test can drop earlier events and go on
  // listening.
  void Clear() {
    kinds.clear();
    ids.clear();
    positions.clear();
  }
};

}  // namespace touchtest

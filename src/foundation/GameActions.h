#pragma once
// GameActions: small stateless operations used all over the game.
//
// Sections: timed actions · scene-graph searches · array and value operations ·
// animation actions · sound actions.
//
// Timed actions return a new frame task that does nothing until started (the
// game starts them with CoroutineHolder::HoldCoroutine). A callback runs at
// most once, always on a later resumption, never inside the starting call; an
// empty callback is skipped.
#include <algorithm>
#include <any>
#include <cctype>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/FrameTask.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "src/foundation/DataEnum_Animation.h"
#include "src/foundation/Orientation.h"
#include "src/foundation/extensions/ValueExtensions.h"

namespace Corvale::Tools {

class GameActions {
 public:
  using Datas = std::vector<std::any>;
  using Callback = std::function<void()>;
  using DatasCallback = std::function<void(const Datas&)>;

  // --- Timed actions ----------------------------------------------------------
  /// Notes the game time, waits until time seconds have passed, calls endCB.
  static engine::FrameTask Timer(float time, Callback endCB);
  static engine::FrameTask Timer(float time, DatasCallback endCB, Datas datas);
  /// Yields check as the engine's wait-until instruction, then calls endCB.
  static engine::FrameTask WaitUntil(std::function<bool()> check, Callback endCB);
  static engine::FrameTask WaitUntil(std::function<bool()> check, DatasCallback endCB, Datas datas);
  /// Waits for the next frame, then calls endCB.
  static engine::FrameTask WaitNull(Callback endCB);
  /// Waits for the end of the current frame (after rendering), then calls endCB.
  static engine::FrameTask WaitEndOfFrame(Callback endCB);

  // --- Scene-graph searches (pre-order: a node before its children, each child's
  // whole subtree before the next child; empty children skipped) -----------------
  template <class T>
  static T* GetComponentHierarchy(const engine::Transform* from);
  /// On a node whose name equals name (lower-cased both sides unless caseSensitive).
  template <class T>
  static T* GetComponentHierarchy(const engine::Transform* from, const std::string& name,
                                  bool caseSensitive);
  template <class T>
  static T* GetComponentHierarchy(const engine::Transform* from,
                                  const std::function<bool(T*)>& func);
  template <class T>
  static std::vector<T*> GetComponentsHierarchy(const engine::Transform* from);
  template <class T>
  static std::vector<T*> GetComponentsHierarchy(const engine::Transform* from,
                                                const std::function<bool(T*)>& func);
  /// Components of every node whose name contains contains (lower-cased both
  /// sides unless caseSensitive).
  template <class T>
  static std::vector<T*> GetComponentsHierarchy(const engine::Transform* from,
                                                const std::string& contains, bool caseSensitive);

  // --- Array and value operations ----------------------------------------------
  template <class T>
  static int IndexOf(const std::vector<T>& array, const T& elem);
  template <class T>
  static bool Contains(const std::vector<T>& array, const T& elem) {
    return IndexOf(array, elem) != -1;
  }
  template <class T>
  static int FindIndex(const std::vector<T>& array, const std::function<bool(const T&)>& match);
  /// The element at FindIndex, or the empty value when there is none.
  template <class T>
  static T Find(const std::vector<T>& array, const std::function<bool(const T&)>& match);
  /// Empty (the type's default, a null pointer or empty Ref), or a hash code of 0.
  template <class T>
  static bool IsNull(const T& obj) {
    return Extensions::IsNull(obj);
  }
  static bool ApproximateV3(const engine::Vector3& a, const engine::Vector3& b, float epsilon);
  static bool ApproximateV2(const engine::Vector2& a, const engine::Vector2& b, float epsilon);
  /// Compass direction of to seen from from; negative z is north, y ignored.
  static Orientation GetOrientation(const engine::Vector3& from, const engine::Vector3& to);

  // --- Animation actions ----------------------------------------------------------
  /// Plays every record in order.
  static void PlayAnimations(std::vector<DataEnum_Animation>& toPlay);
  /// InitDataAnimation, then the core operation with the record's values and value 0.
  static void PlayAnimations(DataEnum_Animation& toPlay);
  /// A trigger plays after delay seconds on the holder; any other kind plays at
  /// once with delay as the value. When the timer fires the record is read
  /// again if owner (the object holding the record) is still alive, else the
  /// values it had when started are played.
  static void PlayAnimations(DataEnum_Animation_Delayed& toPlay,
                             const engine::Object* owner = nullptr);
  /// As above with a random time (or value) drawn from [delay, maxDelay].
  static void PlayAnimations(DataEnum_Animation_RandomDelayed& toPlay,
                             const engine::Object* owner = nullptr);
  /// Fires trigger on a (activating a's object first).
  static void PlayAnimations(Animator* a, const std::string& trigger);
  /// Fires trigger on the controller of gm.
  static void PlayAnimations(engine::GameObject* gm, const std::string& trigger);
  /// The core operation: the keywords "enable"/"disable" (any case) switch gm;
  /// otherwise gm is activated when forceEnabled, and an's parameter trigger of
  /// kind type is set from value (Int rounds half to even) when gm is active.
  static void PlayAnimations(engine::GameObject* gm, Animator* an, const std::string& trigger,
                             bool forceEnabled, std::int32_t type, float value);
  /// Completes a record naming a scene object but no controller: stores the
  /// controller on item (possibly none) and sets type to Trigger.
  static void InitDataAnimation(DataEnum_Animation& toPlay);

  // --- Sound actions (any source with clip(c) and Play(); clips as the source takes) ---
  template <class Source, class Clip>
  static void PlaySound(Source* s, const Clip& clip);
  template <class Source, class Clip>
  static void PlaySound(Source* s, const std::vector<Clip>& clip, bool random);
  template <class Source, class Clip>
  static void PlaySound(Source* s, const std::vector<Clip>& clip) {
    PlaySound(s, clip, false);
  }

 private:
  static std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
  }
  template <class T, class Pred>
  static T* FirstInHierarchy(const engine::Transform* from, const Pred& pred);
  template <class T, class Pred>
  static void AllInHierarchy(const engine::Transform* from, const Pred& pred, std::vector<T*>& out);
};

// --- Template definitions ------------------------------------------------------

template <class T, class Pred>
T* GameActions::FirstInHierarchy(const engine::Transform* from, const Pred& pred) {
  if (!from) return nullptr;
  for (T* c : from->gameObject()->GetComponents<T>())
    if (!IsNull(c) && pred(from, c)) return c;
  for (engine::Transform* child : from->children())
    if (T* c = FirstInHierarchy<T>(child, pred)) return c;
  return nullptr;
}

template <class T, class Pred>
void GameActions::AllInHierarchy(const engine::Transform* from, const Pred& pred,
                                 std::vector<T*>& out) {
  if (!from) return;
  for (T* c : from->gameObject()->GetComponents<T>())
    if (!IsNull(c) && pred(from, c)) out.push_back(c);
  for (engine::Transform* child : from->children()) AllInHierarchy<T>(child, pred, out);
}

template <class T>
T* GameActions::GetComponentHierarchy(const engine::Transform* from) {
  return FirstInHierarchy<T>(from, [](const engine::Transform*, T*) { return true; });
}

template <class T>
T* GameActions::GetComponentHierarchy(const engine::Transform* from, const std::string& name,
                                      bool caseSensitive) {
  const std::string want = caseSensitive ? name : Lower(name);
  return FirstInHierarchy<T>(from, [&](const engine::Transform* t, T*) {
    const std::string& n = t->gameObject()->name();
    return (caseSensitive ? n : Lower(n)) == want;
  });
}

template <class T>
T* GameActions::GetComponentHierarchy(const engine::Transform* from,
                                      const std::function<bool(T*)>& func) {
  return FirstInHierarchy<T>(from,
                             [&](const engine::Transform*, T* c) { return !func || func(c); });
}

template <class T>
std::vector<T*> GameActions::GetComponentsHierarchy(const engine::Transform* from) {
  std::vector<T*> out;
  AllInHierarchy<T>(
      from, [](const engine::Transform*, T*) { return true; }, out);
  return out;
}

template <class T>
std::vector<T*> GameActions::GetComponentsHierarchy(const engine::Transform* from,
                                                    const std::function<bool(T*)>& func) {
  std::vector<T*> out;
  AllInHierarchy<T>(
      from, [&](const engine::Transform*, T* c) { return !func || func(c); }, out);
  return out;
}

template <class T>
std::vector<T*> GameActions::GetComponentsHierarchy(const engine::Transform* from,
                                                    const std::string& contains,
                                                    bool caseSensitive) {
  const std::string want = caseSensitive ? contains : Lower(contains);
  std::vector<T*> out;
  AllInHierarchy<T>(
      from,
      [&](const engine::Transform* t, T*) {
        const std::string& n = t->gameObject()->name();
        return (caseSensitive ? n : Lower(n)).find(want) != std::string::npos;
      },
      out);
  return out;
}

template <class T>
int GameActions::IndexOf(const std::vector<T>& array, const T& elem) {
  for (std::size_t i = 0; i < array.size(); ++i)
    if (array[i] == elem) return static_cast<int>(i);
  return -1;
}

template <class T>
int GameActions::FindIndex(const std::vector<T>& array,
                           const std::function<bool(const T&)>& match) {
  if (array.empty() || !match) return -1;
  for (std::size_t i = 0; i < array.size(); ++i)
    if (match(array[i])) return static_cast<int>(i);
  return -1;
}

template <class T>
T GameActions::Find(const std::vector<T>& array, const std::function<bool(const T&)>& match) {
  const int i = FindIndex(array, match);
  return i < 0 ? T{} : array[static_cast<std::size_t>(i)];
}

template <class Source, class Clip>
void GameActions::PlaySound(Source* s, const Clip& clip) {
  if (IsNull(s) || IsNull(clip)) return;
  s->clip(clip);
  s->Play();
}

template <class Source, class Clip>
void GameActions::PlaySound(Source* s, const std::vector<Clip>& clip, bool random) {
  if (random) {
    if (!clip.empty())
      PlaySound(
          s,
          clip[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(clip.size())))]);
    return;
  }
  // Each start replaces the previous clip on the same source: only the last is heard.
  for (const Clip& c : clip) PlaySound(s, c);
}

}  // namespace Corvale::Tools

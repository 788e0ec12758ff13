/*
 * Plays clips on audio sources copied from templates and reused through a pool keyed by template
 * name. A PlaySound call picks a template, takes a free copy or makes one, and passes it to Lend,
 * which sets it up and starts the AutoRelease task. That task plays the sound, waits, and files
 * the copy back under its root's name. Since each root is named after its template, taking and
 * returning agree on the key. Init has to run first, as it loads the default template.
 */
#include "src/audio/GlobalSoundEmmiter.h"

#include <utility>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "src/audio/AudioSourceBank.h"
#include "src/audio/ClipBank.h"
#include "src/foundation/CoroutineHolder.h"
#include "src/foundation/GameActions.h"
#include "src/foundation/RunStatic.h"

namespace Corvale::Tools {

namespace {
// The template belongs to one engine run; a test world must not see the last one's.
std::shared_ptr<engine::Template>& DefaultSourceSlot() {
  static RunStatic<std::shared_ptr<engine::Template>> slot;
  return slot.Get();
}
}  // namespace

std::shared_ptr<engine::Template> GlobalSoundEmmiter::defaultSource() {
  return DefaultSourceSlot();
}

void GlobalSoundEmmiter::Init() {
  engine::DontDestroyOnLoad(gameObject());
  _pool.clear();
  auto t = engine::Resources::Load<engine::Template>(RESOURCE_PATH);
  // The slot is set even when loading failed, so a missing resource reads as null in
  // GetAudioSource and no source is lent from it.
  DefaultSourceSlot() = t;
  if (!t) {
    engine::Debug::LogError(std::string("GlobalSoundEmmiter: no resource \"") + RESOURCE_PATH +
                            "\"; sounds without a source bank will not play");
    return;
  }
  Pooled ready = MakeCopy(t);
  // The entry is made even when the copy failed, so PoolNames lists the default template either
  // way.
  _pool[t->name()];
  // The first source waits active and silent until it is first used.
  if (ready.source) _pool[t->name()].push_back(ready);
}

GlobalSoundEmmiter::Pooled GlobalSoundEmmiter::MakeCopy(
    const std::shared_ptr<engine::Template>& t) {
  Pooled p;
  if (!t) return p;
  engine::GameObject* copy = engine::Instantiate(t, transform());
  if (!copy) return p;
  // AutoRelease files the copy under its root's name, so a root renamed while on loan would land
  // in another stack.
  copy->name(t->name());
  p.root = copy;
  p.source = GameActions::GetComponentHierarchy<engine::AudioSource>(copy->transform());
  if (!p.source) {
    engine::Debug::LogError("GlobalSoundEmmiter: template \"" + t->name() +
                            "\" carries no audio source");
    // Not a source: kept, it would pile up under the emitter on every play.
    engine::Destroy(copy);
    return {};
  }
  return p;
}

// Takes the most recently returned source and switches its root on again. Entries whose objects
// were destroyed in the meantime are dropped on the way, and an empty result means the caller has
// to make a copy.
GlobalSoundEmmiter::Pooled GlobalSoundEmmiter::Pop(const std::string& name) {
  auto it = _pool.find(name);
  if (it == _pool.end()) return {};
  auto& stack = it->second;
  while (!stack.empty()) {
    Pooled p = stack.back();
    stack.pop_back();
    if (p.source && p.root) {
      p.root->SetActive(true);
      return p;
    }
  }
  return {};
}

GlobalSoundEmmiter::Pooled GlobalSoundEmmiter::GetAudioSource(const DataEnum_SourceBank& with) {
  // A free source is found by name alone; the index matters only when a copy has to be made.
  // with.item must not be null, which both calls in PlaySound check.
  if (Pooled p = Pop(with.trigger); p.source) return p;
  const auto& sources = with.item->audioSources;
  // The sign is tested before the cast, since -1 would turn into a huge unsigned number.
  if (with.index < 0 || static_cast<std::size_t>(with.index) >= sources.size() ||
      !sources[static_cast<std::size_t>(with.index)]) {
    engine::Debug::LogError("GlobalSoundEmmiter: source \"" + with.trigger + "\" (index " +
                            std::to_string(with.index) +
                            ") is not in its bank; playing on the default source");
    return GetAudioSource();
  }
  Pooled p = MakeCopy(sources[static_cast<std::size_t>(with.index)]);
  if (!p.source) return GetAudioSource();
  // Keyed by the copy's root name, which is the template's, wherever in the
  // copy the source sits.
  _pool[p.root->name()];
  return p;
}

GlobalSoundEmmiter::Pooled GlobalSoundEmmiter::GetAudioSource() {
  // Without a default template the empty result travels on to Lend, which then returns null.
  const auto& t = DefaultSourceSlot();
  if (!t) return {};
  if (Pooled p = Pop(t->name()); p.source) return p;
  return MakeCopy(t);
}

engine::AudioSource* GlobalSoundEmmiter::PlaySound(const DataEnum_ClipBank* play,
                                                   const DataEnum_SourceBank* with,
                                                   const engine::Vector3& position, float pitch,
                                                   ReleaseCondition releaseCondition, bool loop,
                                                   WhenSoundStop whenSoundStop,
                                                   engine::Transform* parent) {
  if (!play || !with || !play->item) return nullptr;
  const auto& clips = play->item->audioClips;
  if (play->index < 0 || static_cast<std::size_t>(play->index) >= clips.size()) {
    // Checked before a source is taken, so a bad request lends nothing.
    engine::Debug::LogError("GlobalSoundEmmiter: clip \"" + play->trigger + "\" (index " +
                            std::to_string(play->index) + ") is not in its bank");
    return nullptr;
  }
  const auto& clip = clips[static_cast<std::size_t>(play->index)];
  if (!clip) return nullptr;
  GlobalSoundEmmiter* self = Instance();
  if (!self) return nullptr;
  Pooled p;
  // The request's own source bank comes first, then the one its clip bank names as default, then
  // the emitter's default template. with itself must not be null, even when it names no bank.
  if (with->item)
    p = self->GetAudioSource(*with);
  else if (play->item->defaultPrefab.item)
    p = self->GetAudioSource(play->item->defaultPrefab);
  else
    p = self->GetAudioSource();
  return self->Lend(std::move(p), clip, position, pitch, std::move(releaseCondition), loop,
                    std::move(whenSoundStop), parent);
}

engine::AudioSource* GlobalSoundEmmiter::PlaySound(std::shared_ptr<const engine::AudioClip> clip,
                                                   const engine::Vector3& position, float pitch,
                                                   ReleaseCondition releaseCondition, bool loop,
                                                   WhenSoundStop whenSoundStop,
                                                   engine::Transform* parent) {
  // A source lent for an empty clip would never come back: lend none.
  if (!clip) return nullptr;
  GlobalSoundEmmiter* self = Instance();
  if (!self) return nullptr;
  return self->Lend(self->GetAudioSource(), std::move(clip), position, pitch,
                    std::move(releaseCondition), loop, std::move(whenSoundStop), parent);
}

engine::AudioSource* GlobalSoundEmmiter::Lend(Pooled p,
                                              std::shared_ptr<const engine::AudioClip> clip,
                                              const engine::Vector3& position, float pitch,
                                              ReleaseCondition releaseCondition, bool loop,
                                              WhenSoundStop whenSoundStop,
                                              engine::Transform* parent) {
  if (!p.source || !p.root) return nullptr;
  engine::AudioSource* s = p.source.get();
  // Clip, pitch and loop are set on each loan, so nothing of the previous sound's choices carries
  // over.
  s->clip(std::move(clip));
  s->pitch = pitch;
  s->loop = loop;
  engine::Transform* t = p.root->transform();
  if (parent) {
    // With a parent, position is local to it; without one it is a world position. A parent at (10,
    // 0, 0), unrotated and unscaled, and a position of (1, 0, 0) put the sound at (11, 0, 0).
    t->SetParent(parent, false);
    t->localPosition(position);
  } else {
    t->position(position);
  }
  // Play is called by the task and not here. The task gets the emitter as a Ref, so it can tell
  // after its wait whether the emitter still exists.
  CoroutineHolder::HoldCoroutine(AutoRelease(engine::Ref<GlobalSoundEmmiter>(this), p, loop,
                                             std::move(releaseCondition),
                                             std::move(whenSoundStop)));
  return s;
}

// The parameters are taken by value because the task lives on after Lend has returned; references
// to Lend's arguments would dangle after the first wait.
engine::FrameTask GlobalSoundEmmiter::AutoRelease(engine::Ref<GlobalSoundEmmiter> emitter, Pooled p,
                                                  bool loop, ReleaseCondition updateCondition,
                                                  WhenSoundStop whenSoundStop) {
  if (!p.source || !p.source->clip()) co_return;
  p.source->Play();
  if (loop || updateCondition) {
    // A source destroyed with the object it was attached to ends the wait too,
    // so the task does not outlive its sound.
    // A named wait, not a temporary: GCC 12 destroys a temporary holding a
    // std::function in a co_yield expression twice.
    engine::WaitUntil until{[p, loop, updateCondition]() {
      // A looping sound without a condition ends only here, when its source or root is destroyed.
      if (!p.source || !p.root) return true;
      return !loop || (updateCondition && updateCondition(p.source.get()));
    }};
    co_yield until;
  } else {
    co_yield engine::WaitForSeconds{p.source->clip()->length()};
  }
  // Anything may have been destroyed during the wait, so all three are tested again. If one is
  // gone, nothing is pooled and whenSoundStop is not called.
  if (!p.source || !p.root || !emitter) co_return;
  p.root->SetActive(false);
  // Back under the emitter, the copy no longer shares the fate of the object it was attached to.
  p.root->transform()->SetParent(emitter->transform(), false);
  // Filed before the callback runs, so a sound started from whenSoundStop can already use this
  // source.
  emitter->_pool[p.root->name()].push_back(p);
  if (whenSoundStop) {
    const auto& clip = p.source->clip();
    whenSoundStop(clip ? clip->GetInstanceID() : 0);
  }
}

std::size_t GlobalSoundEmmiter::FreeCount(const std::string& name) const {
  // Sources on loan are not counted, while destroyed ones still are until Pop discards them. find
  // is used because an unknown name must not create an entry.
  auto it = _pool.find(name);
  return it == _pool.end() ? 0 : it->second.size();
}

std::vector<std::string> GlobalSoundEmmiter::PoolNames() const {
  std::vector<std::string> names;
  // Names whose stack is empty are listed too, so a name here does not mean a source is free.
  for (const auto& [name, stack] : _pool) names.push_back(name);
  return names;
}

}  // namespace Corvale::Tools

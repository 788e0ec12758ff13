#pragma once
// GlobalSoundEmmiter: the one persistent emitter every sound of the game goes
// through. It lends audio sources out of a pool keyed by template name, sets
// only clip, pitch, loop and placement (everything else comes from the
// template), plays, and takes the source back when the clip has had time to
// end (a release frame task on CoroutineHolder).
//
// Guarantees:
//  - Init makes the emitter survive scene loads, loads the "AudioPool"
//    resource and keeps one ready default source (active and silent).
//  - A template is instantiated only when no free source of its name is left;
//    sources are never destroyed by the emitter, the pool only grows.
//  - A released source is inactive, a child of the emitter, on the stack of
//    its template's name. A request with an empty clip lends no source (one
//    lent for it would never come back). A source destroyed with the object it
//    was attached to is lost; its release task ends.
//  - A looping sound without a release condition keeps its source for good.
//
// The pooled unit is the copy of a template (its root object): it is what is
// activated, placed, attached and stacked under the template's name; the
// source is the copy's first audio source, depth first, wherever it sits. Requests naming a clip or
// source outside their bank play nothing / use the default source, with one
// error line.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/FrameTask.h"
#include "engine/math/Math.h"
#include "src/audio/DataEnum_ClipBank.h"
#include "src/audio/DataEnum_SourceBank.h"
#include "src/foundation/MonoSingleton.h"

namespace engine {
class AudioClip;
class AudioSource;
class Transform;
}  // namespace engine

namespace Corvale::Tools {

class GlobalSoundEmmiter : public MonoSingleton<GlobalSoundEmmiter> {
 public:
  static constexpr const char* kFullTypeName = "Corvale.Tools.GlobalSoundEmmiter";
  /// Resource-folder path of the default source template.
  static constexpr const char* RESOURCE_PATH = "AudioPool";

  using ReleaseCondition = std::function<bool(engine::AudioSource*)>;
  /// Called with the identity (instance id) of the clip that stopped.
  using WhenSoundStop = std::function<void(std::int32_t)>;

  GlobalSoundEmmiter() = default;
  GlobalSoundEmmiter(const GlobalSoundEmmiter&) = default;

  /// Plays the clip play names on a source of kind with (empty bank: the clip
  /// bank's defaultPrefab, else the default source). With parent, the source
  /// becomes its child at local position; otherwise it is placed at the world
  /// position. Null (nothing plays) without play, with, or a clip bank.
  static engine::AudioSource* PlaySound(const DataEnum_ClipBank* play,
                                        const DataEnum_SourceBank* with,
                                        const engine::Vector3& position = engine::Vector3(0),
                                        float pitch = 1, ReleaseCondition releaseCondition = {},
                                        bool loop = false, WhenSoundStop whenSoundStop = {},
                                        engine::Transform* parent = nullptr);
  /// Plays clip on a default source; same placement rules. Null for an empty clip.
  static engine::AudioSource* PlaySound(std::shared_ptr<const engine::AudioClip> clip,
                                        const engine::Vector3& position = engine::Vector3(0),
                                        float pitch = 1, ReleaseCondition releaseCondition = {},
                                        bool loop = false, WhenSoundStop whenSoundStop = {},
                                        engine::Transform* parent = nullptr);

  /// The default source template loaded by Init (null before, or when the
  /// resource is missing).
  static std::shared_ptr<engine::Template> defaultSource();

  /// Free sources waiting under a template name.
  std::size_t FreeCount(const std::string& name) const;
  /// Template names that have a stack, in name order.
  std::vector<std::string> PoolNames() const;

 protected:
  void Init() override;

 private:
  struct Pooled {
    engine::Ref<engine::AudioSource> source;
    engine::Ref<engine::GameObject> root;  // the copy of the template
  };

  Pooled GetAudioSource(const DataEnum_SourceBank& with);
  Pooled GetAudioSource();
  Pooled Pop(const std::string& name);
  Pooled MakeCopy(const std::shared_ptr<engine::Template>& t);
  engine::AudioSource* Lend(Pooled p, std::shared_ptr<const engine::AudioClip> clip,
                            const engine::Vector3& position, float pitch,
                            ReleaseCondition releaseCondition, bool loop,
                            WhenSoundStop whenSoundStop, engine::Transform* parent);
  static engine::FrameTask AutoRelease(engine::Ref<GlobalSoundEmmiter> emitter, Pooled p, bool loop,
                                       ReleaseCondition updateCondition,
                                       WhenSoundStop whenSoundStop);

  std::map<std::string, std::vector<Pooled>> _pool;
};

}  // namespace Corvale::Tools

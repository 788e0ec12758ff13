/*
 * Plays sounds through the shared pool in a simulated world and checks which AudioSource is lent,
 * where it sits and when it comes back. A request borrows a source, the test steps the world past
 * the release moment, and then reads the pool again. Pools are keyed by name, "AudioPool" for the
 * default source and the template's name for source banks, so FreeCount together with the
 * emitter's child count tells reuse from growth. Each test builds its own SoundWorld and reaches
 * the emitter through its static instance.
 */
#include "src/audio/GlobalSoundEmmiter.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/testing/World.h"
#include "src/Registration.h"
#include "src/audio/PlayAudio.h"
#include "tests/src/audio/AudioTestKit.h"

using Corvale::Tools::AudioSourceBank;
using Corvale::Tools::DataEnum_ClipBank;
using Corvale::Tools::DataEnum_SourceBank;
using Corvale::Tools::GlobalSoundEmmiter;
using Corvale::Tools::PlayAudio;
using engine::AudioSource;
using engine::GameObject;
using engine::testing::World;

namespace {

// The world member is constructed before this body runs, then the types are registered, and the
// scene load comes last. No test creates the emitter itself; Instance() is expected to be non-null
// once this constructor is done.
struct SoundWorld {
  SoundWorld() {
    Corvale::RegisterAllTypes();
    world.LoadScene("Sound", [](engine::Scene&) {});
  }
  GlobalSoundEmmiter* emitter() { return GlobalSoundEmmiter::Instance(); }
  // Counts free and lent sources alike, because a lent source stays under the emitter unless it
  // was attached to another object. A count that does not grow after a play therefore means that a
  // source was reused.
  std::size_t Children() { return emitter()->transform()->children().size(); }
  World world;
};

}  // namespace

TEST(GlobalSoundEmmiter, InitKeepsOneReadyDefaultSourceThatSurvivesSceneLoads) {
  SoundWorld w;
  GlobalSoundEmmiter* e = w.emitter();
  ASSERT_NE(e, nullptr);
  ASSERT_NE(GlobalSoundEmmiter::defaultSource(), nullptr);
  EXPECT_EQ(GlobalSoundEmmiter::defaultSource()->name(), "AudioPool");
  EXPECT_EQ(e->FreeCount("AudioPool"), 1u);
  ASSERT_EQ(w.Children(), 1u);
  GameObject* ready = e->transform()->children()[0]->gameObject();
  EXPECT_EQ(ready->name(), "AudioPool");  // no clone suffix
  EXPECT_TRUE(ready->activeSelf());       // waits active and silent

  // A scene load would normally take the old scene's objects with it. The same pointer and an
  // unchanged free count after one more step show that the emitter and its ready source were kept.
  w.world.LoadScene("Next", [](engine::Scene&) {});
  w.world.Step();
  EXPECT_EQ(GlobalSoundEmmiter::Instance(), e);
  EXPECT_EQ(e->FreeCount("AudioPool"), 1u);
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(w.world.Errors().empty()) << w.world.Errors().front();
}

TEST(GlobalSoundEmmiter, PreMadeSourceFirstThenANewOneAndBothReturnToThePool) {
  SoundWorld w;
  GlobalSoundEmmiter* e = w.emitter();
  GameObject* ready = e->transform()->children()[0]->gameObject();
  auto clip = audiotest::Tone("beep", 0.3f);

  AudioSource* first = GlobalSoundEmmiter::PlaySound(clip, {1, 2, 3});
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject(), ready);
  EXPECT_EQ(w.Children(), 1u);
  EXPECT_EQ(first->transform()->position(), engine::Vector3(1, 2, 3));
  // No step has passed since the first play, so the only pooled source is still lent and the
  // emitter has to make a second child. It carries the pool's name, which lets it return to the
  // same stack.
  AudioSource* second = GlobalSoundEmmiter::PlaySound(clip);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(w.Children(), 2u);
  EXPECT_EQ(second->gameObject()->name(), "AudioPool");
  w.world.Step();
  EXPECT_TRUE(first->isPlaying() && second->isPlaying());
  EXPECT_EQ(e->FreeCount("AudioPool"), 0u);

  // The clip lasts 0.3 s, so this wait takes both loans past their end.
  w.world.StepSeconds(0.35f);
  EXPECT_EQ(e->FreeCount("AudioPool"), 2u);
  for (AudioSource* s : {first, second}) {
    // A returned source is switched off, unlike the pre-made one, which waits active. The third
    // play below therefore also has to activate what it takes.
    EXPECT_FALSE(s->gameObject()->activeSelf());
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->transform()->parent(), e->transform());
  }
  // A third play reuses a free one.
  AudioSource* third = GlobalSoundEmmiter::PlaySound(clip);
  // Either source is accepted here; the order of reuse is pinned down in the source bank test.
  EXPECT_TRUE(third == first || third == second);
  EXPECT_TRUE(third->gameObject()->activeSelf());
  EXPECT_EQ(w.Children(), 2u);
}

// The source is lent for the clip's length in game time, whatever the pitch.
TEST(GlobalSoundEmmiter, ReleaseWaitsTheClipLengthWhateverThePitch) {
  // The second field tells whether the 2 s clip still sounds after 1.9 s. At pitch 0.5 it would
  // need 4 s, so it does; at pitch 2 it ended after 1 s, yet the source stays lent until 2 s have
  // passed.
  struct Case {
    float pitch;
    bool playingJustBeforeRelease;
  };
  for (Case c : {Case{0.5f, true}, Case{2.0f, false}}) {
    SCOPED_TRACE(c.pitch);
    SoundWorld w;
    auto clip = audiotest::Tone("two", 2.0f);
    AudioSource* s = GlobalSoundEmmiter::PlaySound(clip, {}, c.pitch);
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->pitch, c.pitch);
    w.world.StepSeconds(1.9f);
    EXPECT_EQ(s->isPlaying(), c.playingJustBeforeRelease);
    EXPECT_EQ(w.emitter()->FreeCount("AudioPool"), 0u);  // still lent
    w.world.StepSeconds(0.15f);
    EXPECT_EQ(w.emitter()->FreeCount("AudioPool"), 1u);
    EXPECT_FALSE(s->isPlaying());  // at pitch 0.5 cut half way through
  }
}

TEST(GlobalSoundEmmiter, LoopingAttachedSoundPlaysUntilItsObjectIsDestroyed) {
  SoundWorld w;
  auto bank = audiotest::Bank({audiotest::Tone("hum", 0.2f)});
  GameObject* owner = GameObject::New("Owner");
  owner->transform()->position({5, 0, 0});
  // The two requests differ only in the flag before the last, which attaches the source to the
  // object passed to Play. Without it the source stays under the emitter.
  PlayAudio attached(DataEnum_ClipBank(bank, "hum"), {}, false, {-3, 3, 1, 1}, true, true);
  PlayAudio free(DataEnum_ClipBank(bank, "hum"), {}, false, {-3, 3, 1, 1}, false, true);
  AudioSource* a = attached.Play({0, 1, 0}, owner);
  AudioSource* f = free.Play({0, 1, 0}, owner);
  ASSERT_TRUE(a && f);
  EXPECT_EQ(a->transform()->parent(), owner->transform());
  // The owner stands at x = 5 and the request asks for (0, 1, 0), so the world position is (5, 1,
  // 0).
  EXPECT_EQ(a->transform()->position(), engine::Vector3(5, 1, 0));  // pos is local
  EXPECT_EQ(f->transform()->parent(), w.emitter()->transform());
  EXPECT_TRUE(a->loop);

  // Three seconds are fifteen lengths of the 0.2 s clip, so a loop is not released by the
  // clip-length rule.
  w.world.StepSeconds(3);
  EXPECT_TRUE(a->isPlaying() && f->isPlaying());
  // After Destroy the raw pointer a must not be used, so the Ref is taken first; it tests false
  // once the source is gone.
  engine::Ref<AudioSource> aRef(a);
  engine::Destroy(owner);
  w.world.StepSeconds(1);
  EXPECT_FALSE(aRef);  // lost with its object
  EXPECT_TRUE(f->isPlaying());
  // The attached source was destroyed rather than returned and the other is still playing, which
  // leaves nothing free.
  EXPECT_EQ(w.emitter()->FreeCount("AudioPool"), 0u);
  EXPECT_TRUE(w.world.Errors().empty()) << w.world.Errors().front();
}

TEST(GlobalSoundEmmiter, ReleaseConditionAndCallback) {
  SoundWorld w;
  auto clip = audiotest::Tone("long", 10.0f);
  bool done = false;
  std::int32_t stopped = -1;
  // The condition ends the loan long before the 10 s clip does. Both lambdas hold references to
  // locals, which must stay alive until the source is released. The callback receives the clip's
  // instance id, not the source's.
  AudioSource* s = GlobalSoundEmmiter::PlaySound(
      clip, {}, 1, [&](AudioSource*) { return done; }, true,
      [&](std::int32_t id) { stopped = id; });
  w.world.Step(10);
  EXPECT_TRUE(s->isPlaying());
  done = true;
  w.world.Step(2);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(stopped, clip->GetInstanceID());
  EXPECT_EQ(w.emitter()->FreeCount("AudioPool"), 1u);
}

TEST(GlobalSoundEmmiter, SourceBanksPoolByTemplateName) {
  SoundWorld w;
  auto clip = audiotest::Tone("tick", 0.1f);
  auto bank = audiotest::Bank({clip});
  auto sources = std::make_shared<AudioSourceBank>();
  // Two templates of one name share one stack.
  sources->audioSources = {audiotest::SourceTemplate("Spot"), audiotest::SourceTemplate("Spot")};
  DataEnum_ClipBank play(bank, "tick");
  DataEnum_SourceBank first(sources, "Spot");
  DataEnum_SourceBank second = first;
  // Looking up "Spot" by name gives the first match, index 0, so the second template can be
  // reached only by setting the index by hand.
  second.index = 1;
  EXPECT_EQ(first.index, 0);

  AudioSource* a = GlobalSoundEmmiter::PlaySound(&play, &first);
  AudioSource* b = GlobalSoundEmmiter::PlaySound(&play, &second);
  ASSERT_TRUE(a && b && a != b);
  EXPECT_EQ(a->gameObject()->name(), "Spot");
  w.world.StepSeconds(0.2f);
  EXPECT_EQ(w.emitter()->FreeCount("Spot"), 2u);
  EXPECT_EQ(GlobalSoundEmmiter::PlaySound(&play, &second), b);  // last in, first out

  // A trigger that is not the template's name never finds a free source.
  DataEnum_SourceBank misnamed = first;
  misnamed.trigger = "Other";
  w.world.StepSeconds(0.2f);
  // Two "Spot" sources are free by now. Each pass looks under "Other", finds nothing and makes a
  // new source, which is then returned under the template's name: 2 + 3 = 5 in "Spot" and none in
  // "Other".
  for (int i = 0; i < 3; ++i) {
    GlobalSoundEmmiter::PlaySound(&play, &misnamed);
    w.world.StepSeconds(0.2f);
  }
  EXPECT_EQ(w.emitter()->FreeCount("Spot"), 5u);
  EXPECT_EQ(w.emitter()->FreeCount("Other"), 0u);

  // A source on a child of another name is pooled under the template's name.
  engine::Engine& eng = engine::Engine::Current();
  GameObject* deep = eng.NewGameObject("Deep", &eng.templateStore());
  GameObject* speaker = eng.NewGameObject("Speaker", &eng.templateStore());
  speaker->transform()->SetParent(deep->transform());
  speaker->AddComponent<AudioSource>()->playOnAwake = false;
  sources->audioSources.push_back(std::make_shared<engine::Template>("test:Deep", deep));
  DataEnum_SourceBank deepRef(sources, "Deep");
  // The two "Spot" templates hold indices 0 and 1.
  EXPECT_EQ(deepRef.index, 2);
  AudioSource* d = GlobalSoundEmmiter::PlaySound(&play, &deepRef, {0, 4, 0});
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->gameObject()->name(), "Speaker");
  EXPECT_EQ(d->transform()->position(), engine::Vector3(0, 4, 0));  // the copy is placed
  w.world.StepSeconds(0.2f);
  EXPECT_EQ(w.emitter()->FreeCount("Deep"), 1u);
  EXPECT_EQ(GlobalSoundEmmiter::PlaySound(&play, &deepRef), d);

  // An index outside the bank: one error line, the default source plays.
  DataEnum_SourceBank outside(sources, "Nowhere");
  // The bank holds three templates, so 9 is out of range.
  outside.index = 9;
  AudioSource* fallback = GlobalSoundEmmiter::PlaySound(&play, &outside);
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback->gameObject()->name(), "AudioPool");
  EXPECT_EQ(w.world.Errors().size(), 1u);
}

TEST(GlobalSoundEmmiter, RequestsThatCannotPlayLendNothing) {
  SoundWorld w;
  auto bank = audiotest::Bank({audiotest::Tone("a", 0.1f)});
  DataEnum_ClipBank good(bank, "a");
  // A request without a bank is refused silently, while a name that its bank does not know gets
  // index -1 and is reported as one error.
  DataEnum_ClipBank noBank;
  DataEnum_ClipBank unknown(bank, "nothing");
  DataEnum_SourceBank with;
  EXPECT_EQ(unknown.index, -1);

  EXPECT_EQ(GlobalSoundEmmiter::PlaySound(nullptr, &with), nullptr);
  EXPECT_EQ(GlobalSoundEmmiter::PlaySound(&good, nullptr), nullptr);
  EXPECT_EQ(GlobalSoundEmmiter::PlaySound(&noBank, &with), nullptr);
  EXPECT_TRUE(w.world.Errors().empty());  // not reported
  EXPECT_EQ(GlobalSoundEmmiter::PlaySound(&unknown, &with), nullptr);
  EXPECT_EQ(w.world.Errors().size(), 1u);
  EXPECT_EQ(w.emitter()->FreeCount("AudioPool"), 1u);

  // An empty clip (a bank entry whose file failed to load) lends nothing:
  // a source lent for it would never be returned.
  auto holey = audiotest::Bank({nullptr});
  DataEnum_ClipBank hole(holey, "");
  // The index is set by hand so that the request points at the null entry itself.
  hole.index = 0;
  EXPECT_EQ(GlobalSoundEmmiter::PlaySound(&hole, &with), nullptr);
  EXPECT_EQ(GlobalSoundEmmiter::PlaySound(std::shared_ptr<const engine::AudioClip>()), nullptr);
  w.world.StepSeconds(1);
  EXPECT_EQ(w.emitter()->FreeCount("AudioPool"), 1u);
  // No extra child exists either, so no source was created and then dropped.
  EXPECT_EQ(w.Children(), 1u);
}

TEST(GlobalSoundEmmiter, ContentBanksPlayOnTheirDefaultPrefab) {
  SoundWorld w;
  auto& db = engine::AssetDatabase::Current();
  auto bank = db.Load<Corvale::Tools::ClipBank>("audio/Feedback.json");
  ASSERT_NE(bank, nullptr);
  ASSERT_GE(bank->audioClips.size(), 5u);
  // A null entry would mean that a clip file failed to load.
  for (const auto& c : bank->audioClips) {
    ASSERT_NE(c, nullptr);
    EXPECT_GT(c->length(), 0.05f) << c->name();
  }
  DataEnum_ClipBank pop(bank, "pop");
  EXPECT_EQ(pop.index, 0);
  // With an empty source request the clip bank's own default decides: Source2D for the feedback
  // sounds and Source3D for the ambience.
  DataEnum_SourceBank none;
  AudioSource* s = GlobalSoundEmmiter::PlaySound(&pop, &none, {0, 0, 2});
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->gameObject()->name(), "Source2D");
  EXPECT_FLOAT_EQ(s->volume, 0.9f);  // the template's settings, untouched

  auto ambience = db.Load<Corvale::Tools::ClipBank>("audio/Ambience.json");
  ASSERT_NE(ambience, nullptr);
  DataEnum_ClipBank forest(ambience, "forest_ambience");
  AudioSource* a = GlobalSoundEmmiter::PlaySound(&forest, &none);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->gameObject()->name(), "Source3D");
  EXPECT_FLOAT_EQ(a->spatialBlend, 1.0f);
  EXPECT_TRUE(w.world.Errors().empty()) << w.world.Errors().front();
}

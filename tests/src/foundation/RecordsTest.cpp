/*
 * Checks the small data records that designers fill in and the Consequence record that acts on
 * scene objects. The records are tested for their starting values and then through a scene loaded
 * from JSON, which needs the types and field names registered beforehand. Consequence is one
 * struct with a kind and several operands: Resolve reads the kind and uses only the operands that
 * belong to it. The tests therefore reuse one instance and change its kind between calls.
 */
#include <gtest/gtest.h>

#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/testing/World.h"
#include "src/Registration.h"
#include "src/foundation/Consequence.h"
#include "src/foundation/DataEnum_Animation.h"
#include "src/foundation/DataRecords.h"
#include "src/foundation/MinMaxSlider.h"
#include "tests/src/foundation/AnimatorTestKit.h"

using Corvale::Tools::Consequence;
using engine::GameObject;
using engine::testing::World;

namespace {

// One of each record whose item is an engine type, as a component would hold them.
class RecordHolder : public engine::Behaviour {
 public:
  // These members are filled by the scene loader through the names registered in the test, so the
  // names there and in the JSON have to agree.
  Corvale::Tools::DataEnum_Particle particle;
  Corvale::Tools::DataEnum_Sound sound;
  Corvale::Tools::DataEnum_Source source;
  Corvale::Tools::DataEnum_Source_Volume volume;
  Corvale::Tools::DataEvent_Sound soundEvent;
  Corvale::Tools::DataEvent_Particle particleEvent;
};

}  // namespace

TEST(Records, ConstructorDefaults) {
  Corvale::Tools::DataEnum_Animation_RandomDelayed r;
  EXPECT_TRUE(r.forceEnabled);
  EXPECT_EQ(r.delay, 0);
  EXPECT_EQ(r.maxDelay, 0);
  EXPECT_EQ(r.index, 0);
  EXPECT_TRUE(r.trigger.empty());
  Corvale::Tools::DataEnum_Animation_Object o;
  EXPECT_TRUE(o.forceEnabled);
  EXPECT_FALSE(o.type.item);
  // The derived record has its own member called type, which hides the one in the base. The
  // qualified name is the only way to reach the base value here.
  EXPECT_EQ(o.DataEnum_Animation::type, 0);
  Corvale::Tools::DataEnum_Source_Volume v;
  EXPECT_EQ(v.delay, 0);
  Corvale::Tools::DataEvent_Sound e;
  EXPECT_EQ(e.time, Corvale::Tools::EventTime::None);
  Corvale::Tools::MinMaxSlider m;
  EXPECT_EQ(m.limitMin + m.limitMax + m.min + m.max, 0);
}

TEST(Records, ParticleSoundAndSourceItemsAreAuthored) {
  // This has to run before the load, because the loader looks up types and fields in the registry.
  // The test then adds its own holder type.
  Corvale::RegisterAllTypes();
  engine::TypeRegistry::Instance()
      .Component<RecordHolder>("Test.RecordHolder")
      .Field("particle", &RecordHolder::particle)
      .Field("sound", &RecordHolder::sound)
      .Field("source", &RecordHolder::source)
      .Field("volume", &RecordHolder::volume)
      .Field("soundEvent", &RecordHolder::soundEvent)
      .Field("particleEvent", &RecordHolder::particleEvent);
  World world;
  // Scene components are given as a "ref" to an object's id and audio clips as a file path. Fields
  // that are left out, such as the index of "source", are not mentioned to the loader at all.
  world.LoadSceneJson("Records", R"({"objects": [
    {"name": "Burst", "id": "burst", "components": [{"type": "ParticleSystem"}]},
    {"name": "Speaker", "id": "speaker", "components": [{"type": "AudioSource"}]},
    {"name": "Holder", "components": [{"type": "Test.RecordHolder", "fields": {
       "particle": {"item": {"ref": "burst"}, "trigger": "Sparkle", "index": 2},
       "sound": {"item": "sounds/pop.wav", "trigger": "pop", "index": 1},
       "source": {"item": {"ref": "speaker"}, "trigger": "Source3D"},
       "volume": {"item": {"ref": "speaker"}, "delay": 0.5},
       "soundEvent": {"item": "sounds/chime.wav", "time": "None"},
       "particleEvent": {"item": {"ref": "burst"}}}}]}]})");
  // The message is evaluated only when the assertion fails, and then the list has a front element
  // to read.
  ASSERT_TRUE(world.Errors().empty()) << world.Errors().front();
  auto* h = engine::FindObjectOfType<RecordHolder>();
  ASSERT_NE(h, nullptr);
  auto* burst = world.Find("Burst")->GetComponent<engine::ParticleSystem>();
  auto* speaker = world.Find("Speaker")->GetComponent<engine::AudioSource>();
  // The reference names the object Burst, but the field ends up holding the ParticleSystem
  // component found on it.
  EXPECT_EQ(h->particle.item.get(), burst);
  EXPECT_EQ(h->particle.trigger, "Sparkle");
  EXPECT_EQ(h->particle.index, 2);
  ASSERT_NE(h->sound.item, nullptr);
  // A positive sample count shows that the clip carries audio data and is not just an object with
  // a name.
  EXPECT_GT(h->sound.item->samples(), 0);
  EXPECT_EQ(h->sound.index, 1);
  EXPECT_EQ(h->source.item.get(), speaker);
  EXPECT_EQ(h->volume.item.get(), speaker);
  EXPECT_EQ(h->volume.delay, 0.5f);
  ASSERT_NE(h->soundEvent.item, nullptr);
  // Two different paths must give two different clips.
  EXPECT_NE(h->soundEvent.item, h->sound.item);
  EXPECT_EQ(h->particleEvent.item.get(), burst);
}

TEST(Consequence, DisableSkipsEmptyEntries) {
  World world;
  GameObject *a = nullptr, *b = nullptr, *gone = nullptr;
  world.LoadScene("S", [&](engine::Scene&) {
    a = GameObject::New("A");
    b = GameObject::New("B");
    gone = GameObject::New("gone");
  });
  Consequence c;
  c._type = Consequence::Etype::GameobjectToDisable;
  // The live objects stand at both ends, so stopping at the first empty entry would leave b active
  // and fail the test.
  c._gameObjects = {a, nullptr, gone, b};
  // The object is destroyed after it was put in the list, which makes an entry that was once
  // valid. It has to be skipped just like the null one.
  engine::DestroyImmediate(gone);
  c.Resolve();
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  // The list is unchanged and only the kind differs, so the same entries are now switched back on.
  c._type = Consequence::Etype::GameobjectToEnable;
  c.Resolve();
  EXPECT_TRUE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
  EXPECT_TRUE(world.Errors().empty());
}

TEST(Consequence, AnimationKinds) {
  World world;
  Corvale::Tools::Animator* an = nullptr;
  world.LoadScene("S", [&](engine::Scene&) {
    an = GameObject::New("A")->AddComponent<Corvale::Tools::Animator>();
    // Layer 0 has the states to play; the trigger "Wave" counts on a layer of its own.
    an->runtimeAnimatorController(
        animtest::CountingController({"Wave"}, {{{"name", "Open"}, {"type", "Bool"}}},
                                     {{{"name", "Base Layer"},
                                       {"states",
                                        {{{"name", "Idle"}, {"length", 1}, {"loop", true}},
                                         {{"name", "Wave"}, {"length", 1}}}}}}));
  });
  // Idle is moved to the middle of its length, so the time of 0 checked after the play request
  // must belong to a fresh start.
  world.StepSeconds(0.5f);
  Consequence c;
  // The same field is read as a trigger, a state or a bool parameter, depending on the kind.
  // "Wave" serves as both trigger and state here.
  c._name = "Wave";
  c._type = Consequence::Etype::AnimatorTrigger;
  c.Resolve();  // no controller: nothing
  c._animator = an;
  c.Resolve();
  // The count is 1 because the earlier Resolve had no animator to act on.
  EXPECT_EQ(animtest::FiredCount(*an, "Wave"), 1);
  c._type = Consequence::Etype::AnimatorToPlay;
  c.Resolve();  // at once, from the state's start
  // The world has not stepped since Resolve, so the new state must already be in force when the
  // call returns.
  engine::AnimatorStateInfo playing = an->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(playing.IsName("Wave"));
  EXPECT_FLOAT_EQ(playing.normalizedTime, 0.0f);
  // The state is entered directly, without a blend from Idle.
  EXPECT_FALSE(an->IsInTransition(0));
  c._type = Consequence::Etype::AnimatorBoolean;
  c._name = "Open";
  c._boolValue = true;
  c.Resolve();
  EXPECT_TRUE(an->GetBool("Open"));
  c._type = static_cast<Consequence::Etype>(42);
  c.Resolve();  // unknown kind: nothing
  // The state and the bool set by the previous kinds are still there, so the unknown kind touched
  // neither.
  EXPECT_TRUE(an->GetCurrentAnimatorStateInfo(0).IsName("Wave"));
  EXPECT_TRUE(an->GetBool("Open"));
  EXPECT_TRUE(world.Errors().empty());
  Consequence copy = c;
  copy._name = "Other";
  EXPECT_EQ(c._name, "Open");  // a value type
}

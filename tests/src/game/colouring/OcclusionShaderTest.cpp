#include "src/game/colouring/OcclusionShader.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/World.h"

using Corvale::Fablewick::OcclusionShader;
using engine::testing::World;

namespace {

struct Shaded {
  World world;
  engine::MeshRenderer* r = nullptr;
  OcclusionShader* occ = nullptr;

  Shaded() {
    world.LoadScene("Occlusion", [&](engine::Scene&) {
      auto* go = engine::GameObject::New("Rock");
      r = go->AddComponent<engine::MeshRenderer>();
      occ = go->AddComponent<OcclusionShader>();
    });
  }
  float Shown() const {
    engine::MaterialPropertyBlock b;
    r->GetPropertyBlock(b, 0);
    return b.HasProperty("_Occlu") ? b.GetFloat("_Occlu") : -1;
  }
  // Overwrites the shown value behind the behaviour's back, so that a later
  // write can be told from none.
  void Mark(float v) {
    engine::MaterialPropertyBlock b;
    r->GetPropertyBlock(b, 0);
    b.SetFloat("_Occlu", v);
    r->SetPropertyBlock(b, 0);
  }
};

}  // namespace

// A change is written once, on the frame it is seen; an unchanged value
// writes nothing; other properties of the block are kept.
TEST(OcclusionShader, WritesOnlyOnChangeAndKeepsOtherProperties) {
  Shaded s;
  EXPECT_FLOAT_EQ(s.Shown(), 1.0f);
  engine::MaterialPropertyBlock b;
  s.r->GetPropertyBlock(b, 0);
  b.SetColor("_Color", engine::Color(1, 0, 0, 1));
  s.r->SetPropertyBlock(b, 0);

  s.occ->occlusion = 0.4f;
  s.world.Step();
  EXPECT_FLOAT_EQ(s.Shown(), 0.4f);
  s.Mark(0.77f);
  s.world.Step(3);
  EXPECT_FLOAT_EQ(s.Shown(), 0.77f);  // kept at 0.4: nothing written again

  s.occ->occlusion = 0.5f;
  s.world.Step();
  EXPECT_FLOAT_EQ(s.Shown(), 0.5f);
  s.r->GetPropertyBlock(b, 0);
  EXPECT_EQ(b.GetColor("_Color"), engine::Color(1, 0, 0, 1));
}

// Re-enabling shows 1.0 again and forwarding goes on, whether the behaviour
// was off for frames or switched off and on within one frame; one loop runs.
TEST(OcclusionShader, ReEnablingResetsToOneAndResumes) {
  for (bool sameFrame : {false, true}) {
    SCOPED_TRACE(sameFrame);
    Shaded s;
    s.occ->occlusion = 0.4f;
    s.world.Step();
    s.occ->enabled(false);
    if (!sameFrame) {
      s.world.Step();
      EXPECT_FALSE(s.occ->Running());
      s.occ->occlusion = 0.2f;
      s.world.Step();
      EXPECT_FLOAT_EQ(s.Shown(), 0.4f);  // not forwarded while off
    }
    s.occ->enabled(true);
    EXPECT_FLOAT_EQ(s.occ->occlusion, 1.0f);
    EXPECT_FLOAT_EQ(s.Shown(), 1.0f);
    s.world.Step();
    EXPECT_TRUE(s.occ->Running());
    s.occ->occlusion = 0.6f;
    s.world.Step();
    EXPECT_FLOAT_EQ(s.Shown(), 0.6f);
  }
}

// Destroyed while its loop runs: the loop ends quietly.
TEST(OcclusionShader, DestroyedWhileRunningEndsQuietly) {
  Shaded s;
  s.world.Step();
  engine::Destroy(s.occ->gameObject());
  s.world.Step(3);
  EXPECT_TRUE(s.world.Errors().empty());
}

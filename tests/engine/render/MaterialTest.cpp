// Material JSON: properties by name, one line per bad piece, shared instances.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/Application.h"
#include "engine/testing/World.h"

using namespace engine;

namespace {

// Builds materials from JSON text and from content files, then checks both the object that comes
// back and the error lines logged on the way. Each test opens a World first, because its Errors()
// gathers those lines. FromJson takes the text and a label to use in messages, while Load takes a
// path and hands out shared instances, which a renderer copies before changing.
TEST(Material, LoadsShaderPropertiesAndRenderState) {
  engine::testing::World world;
  auto m = Material::FromJson(R"({"shader": "Standard", "blend": "alpha", "cull": "off",
      "properties": {"_Color": [1, 0.5, 0.25], "_Glossiness": 0.3,
                     "_Offset": [1, 2, 3, 4]}})",
                              "test.material.json");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->shader()->name(), "Standard");
  // The JSON gives _Color three numbers, so the alpha of 1 is filled in by the loader.
  EXPECT_EQ(m->color(), Color(1, 0.5f, 0.25f, 1));
  EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.3f);
  EXPECT_EQ(m->GetVector("_Offset"), Vector4(1, 2, 3, 4));
  EXPECT_EQ(m->blend(), BlendMode::Alpha);
  EXPECT_TRUE(m->transparent());
  EXPECT_EQ(m->cull(), CullMode::Off);
  EXPECT_TRUE(world.Errors().empty());
}

TEST(Material, EachBadPieceIsOneErrorLineNamingItsPointerAndTheRestLoads) {
  engine::testing::World world;
  auto m = Material::FromJson(R"({"shader": "Standard", "blend": "sparkly",
      "properties": {"_Color": [1, 0, 0, 1], "_Bad": "red", "_Huge": 1e300,
                     "_Tex": {"texture": 5}}})",
                              "bad.material.json");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->color(), Color(1, 0, 0, 1));
  auto errors = world.Errors();
  // One line each for the unknown blend word, the string, 1e300 (valid JSON, but beyond a float's
  // range of about 3.4e38) and the numeric texture. The checks below go by index, so the order
  // matters too: blend first, then the properties.
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_NE(errors[0].find("'bad.material.json' at /blend"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("/properties/_Bad"), std::string::npos) << errors[1];
  EXPECT_NE(errors[2].find("/properties/_Huge"), std::string::npos) << errors[2];  // too wide
  EXPECT_NE(errors[3].find("/properties/_Tex/texture"), std::string::npos) << errors[3];
}

TEST(Material, NotAnObjectOrAMissingFileGivesNull) {
  engine::testing::World world;
  EXPECT_FALSE(Material::FromJson("[1, 2]", "list.json"));
  EXPECT_FALSE(Material::FromJson("{", "broken.json"));
  EXPECT_FALSE(Material::Load("materials/NoSuch.material.json"));
  // One line per failure: valid JSON that is an array, text that does not parse, and a path with
  // no file.
  EXPECT_EQ(world.Errors().size(), 3u);
}

TEST(Material, AShaderNameCannotLeaveTheShaderFolder) {
  engine::testing::World world;
  EXPECT_FALSE(Shader::Find("../../etc/passwd"));
  EXPECT_EQ(world.Errors().size(), 1u);
}

TEST(Material, LoadSharesOneInstancePerFileAndRendererMaterialCopiesIt) {
  engine::testing::World world;
  auto a = Material::Load("materials/DemoRed.material.json");
  // The same file by its full path: both spellings must lead to one shared instance.
  auto b = Material::Load(Application::contentPath() + "/materials/DemoRed.material.json");
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->name(), "DemoRed");
  world.LoadScene("S", [&](Scene&) {
    auto* r = GameObject::New("R")->AddComponent<MeshRenderer>();
    r->sharedMaterial(a);
    // The first call to material() gives this renderer its own copy, so painting it black must not
    // reach the shared one.
    auto own = r->material();
    EXPECT_NE(own, a);
    own->color(Color(0, 0, 0, 1));
    EXPECT_NE(a->color(), Color(0, 0, 0, 1));
    EXPECT_EQ(r->material(), own);  // made once
  });
}

}  // namespace

// Every shader in content/shaders compiles as GL 3.3 core and as GLES 3.0.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/render/GLRenderDevice.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Shader.h"
#include "engine/services/Application.h"
#include "engine/testing/World.h"

using namespace engine;
using World = engine::testing::World;

namespace {

// Collects shader names from the .vert files in the content folder and compiles each one on a real
// GL device, once per profile. The bool parameter picks the profile: false for desktop GL, true
// for GLES. The World has to come first, since it makes the context and the device, and a machine
// without an offscreen context skips the tests. A last test feeds in a broken shader to check the
// error.
std::set<std::string> ContentShaders() {
  std::set<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(Application::contentPath() + "/shaders"))
    if (e.path().extension() == ".vert") names.insert(e.path().stem().string());
  return names;
}

class ShaderCompile : public ::testing::TestWithParam<bool> {};

TEST_P(ShaderCompile, EveryContentShaderCompiles) {
  World::Options o;
  o.gl = true;
  o.gles = GetParam();
  o.screenWidth = o.screenHeight = 8;
  World world(o);
  if (!world.hasGL()) GTEST_SKIP() << "no offscreen context for this profile";
  auto* dev = dynamic_cast<GLRenderDevice*>(&RenderModule::Current()->device());
  ASSERT_NE(dev, nullptr);
  std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // An ES context has "OpenGL ES" in its version string and a desktop one does not, so this proves
  // the profile asked for is the one being tested.
  EXPECT_EQ(version.find("OpenGL ES") != std::string::npos, GetParam()) << version;
  auto names = ContentShaders();
  // With no names the loop would compile nothing and still pass.
  ASSERT_FALSE(names.empty());
  for (auto& n : names) {
    auto s = Shader::Find(n);
    ASSERT_TRUE(s) << n;
    EXPECT_TRUE(dev->CompileShader(*s))
        << n << ": " << (world.Errors().empty() ? "" : world.Errors().back());
  }
  EXPECT_TRUE(dev->CompileShader(*Shader::fallback()));
}

INSTANTIATE_TEST_SUITE_P(Profiles, ShaderCompile, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "GLES30" : "GL33"; });

TEST(ShaderCompile, ABrokenShaderReportsTheCompilerLogInOneLine) {
  World::Options o;
  o.gl = true;
  o.screenWidth = o.screenHeight = 8;
  World world(o);
  if (!world.hasGL()) GTEST_SKIP();
  auto* dev = dynamic_cast<GLRenderDevice*>(&RenderModule::Current()->device());
  // The vertex source lacks the semicolon after vec4(1.0), so compilation must fail there; the
  // fragment source has no such mistake.
  Shader broken("Broken", "void main() { gl_Position = vec4(1.0) }", "out vec4 c; void main() {}");
  EXPECT_FALSE(dev->CompileShader(broken));
  ASSERT_EQ(world.Errors().size(), 1u);
  EXPECT_NE(world.Errors()[0].find("Broken"), std::string::npos);
}

}  // namespace

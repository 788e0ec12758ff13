#pragma once
// Small scenes for pixel tests: a camera at z = -5 looking along +z, a white
// directional light shining along +z, and helpers to add shapes and read
// pixels back from the screen.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/World.h"

namespace rendertest {

inline engine::testing::World::Options GLOptions(int w = 64, int h = 64) {
  engine::testing::World::Options o;
  o.gl = true;
  o.screenWidth = w;
  o.screenHeight = h;
  return o;
}

inline std::shared_ptr<engine::Material> Lit(engine::Color c) {
  auto m = std::make_shared<engine::Material>(engine::Shader::Find("Standard"));
  m->color(c);
  m->SetFloat("_Glossiness", 0);
  return m;
}

inline std::shared_ptr<engine::Material> Unlit(engine::Color c) {
  auto m = std::make_shared<engine::Material>(engine::Shader::Find("Unlit"));
  m->color(c);
  return m;
}

inline engine::Camera* AddCamera(engine::Color clear = {0.1f, 0.2f, 0.3f, 1}) {
  auto* go = engine::GameObject::New("Camera");
  go->tag("MainCamera");
  go->transform()->position({0, 0, -5});
  auto* cam = go->AddComponent<engine::Camera>();
  cam->backgroundColor = clear;
  return cam;
}

/// A light along +z (straight into what the camera sees) of the given
/// intensity, and ambient a (grey).
inline void AddLight(float intensity = 0.5f, float ambient = 0.2f) {
  auto* go = engine::GameObject::New("Light");
  auto* l = go->AddComponent<engine::Light>();
  l->intensity = intensity;
  engine::RenderSettings::ambientLight({ambient, ambient, ambient, 1});
}

inline engine::MeshRenderer* AddShape(const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                                      std::shared_ptr<engine::Material> mat,
                                      engine::Vector3 pos = {0, 0, 0}) {
  auto* go = engine::GameObject::New(name);
  go->transform()->position(pos);
  go->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
  auto* r = go->AddComponent<engine::MeshRenderer>();
  r->sharedMaterial(std::move(mat));
  return r;
}

/// The screen (or the active render texture) as a texture.
inline engine::Texture2D ReadScreen(int w, int h) {
  engine::Texture2D t(w, h);
  t.ReadPixels(engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), 0, 0);
  return t;
}

inline int Byte(float v) {
  return static_cast<int>(v * 255.0f + 0.5f);
}

}  // namespace rendertest

#pragma once
// Small helpers for the sound tests: generated tones, in-code banks and
// templates, a world with every game type registered.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "src/audio/AudioSourceBank.h"
#include "src/audio/ClipBank.h"

namespace audiotest {

inline std::shared_ptr<engine::AudioClip> Tone(const std::string& name, float seconds,
                                               float hz = 440, int rate = 22050) {
  const int frames = static_cast<int>(seconds * static_cast<float>(rate));
  auto clip = engine::AudioClip::Create(name, frames, 1, rate);
  std::vector<float> data(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i)
    data[static_cast<std::size_t>(i)] = 0.5f * std::sin(2 * 3.14159265f * hz * i / rate);
  clip->SetData(data.data(), frames);
  return clip;
}

inline std::shared_ptr<Corvale::Tools::ClipBank> Bank(
    std::vector<std::shared_ptr<const engine::AudioClip>> clips) {
  auto bank = std::make_shared<Corvale::Tools::ClipBank>();
  bank->audioClips = std::move(clips);
  return bank;
}

/// A template named name whose root carries a silent-until-played audio source.
inline std::shared_ptr<engine::Template> SourceTemplate(const std::string& name) {
  engine::Engine& e = engine::Engine::Current();
  engine::GameObject* root = e.NewGameObject(name, &e.templateStore());
  root->AddComponent<engine::AudioSource>()->playOnAwake = false;
  return std::make_shared<engine::Template>("test:" + name, root);
}

}  // namespace audiotest

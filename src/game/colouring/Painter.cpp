/*
 * Turns the authored colour lists into hash maps and answers lookups by colour name from them.
 * Entry points that need the maps call Setup first, so they work before OnCreate. SelectColor sets
 * the colour that MixOf combines with a surface, MixColor stores that result in lastMix, and
 * PaintHere plays the feedback.
 */
#include "src/game/colouring/Painter.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "src/foundation/GameActions.h"
#include "src/game/flow/GameMode.h"
#include "src/input/TouchCovfefe.h"

namespace Corvale::Fablewick {

using Corvale::Tools::GameActions;

// Copies only the bases and the authored fields; maps, selection and both flags start at their
// defaults, so the copy runs its own Setup and Init.
Painter::Painter(const Painter& o)
    : MonoStatic<Painter>(o),
      IGameState(o),
      bColor(o.bColor),
      enumeration(o.enumeration),
      result(o.result),
      variations(o.variations),
      OnShow(o.OnShow),
      OnHide(o.OnHide),
      offsetParticle(o.offsetParticle),
      onPaintSound(o.onPaintSound),
      onPaintParticle(o.onPaintParticle),
      onUnchangedSound(o.onUnchangedSound) {}

void Painter::OnCreate() {
  Setup();
}

void Painter::Setup() {
  if (built_) return;
  built_ = true;
  for (const ColorResult& r : result) {
    // A recipe Blue, Yellow, Green is stored under Blue then Yellow and under Yellow then Blue, so
    // MixOf needs one lookup whichever is selected.
    AddMix(r.iprimary, r.isecondary, r.iresult);
    AddMix(r.isecondary, r.iprimary, r.iresult);
  }
  for (const ColorVariation& v : variations) {
    // The first entry wins here, unlike recipes, where AddMix overwrites.
    if (varCorresp.count(v.main)) {
      engine::Debug::LogError(v.main + " Color present multiple time : refresh from editor");
      continue;
    }
    varCorresp.emplace(v.main, v.variants);
  }
  for (const ColorEnumeration& e : enumeration) {
    // A repeated name would otherwise silently replace the first colour; keep
    // the first, as the variants do.
    if (!enumCorresp.emplace(e.name, e.color).second) {
      engine::Debug::LogError(e.name + " Color present multiple time in the enumeration");
      continue;
    }
    if (!varCorresp.count(e.name)) engine::Debug::Log(e.name + " Color has no variation");
  }
  if (!enumCorresp.count(bColor))
    engine::Debug::LogError("Painter: base colour \"" + bColor +
                            "\" is not in the enumeration; unknown colours draw white");
  cofee = gameObject() ? gameObject()->GetComponent<Corvale::Tools::TouchCovfefe>() : nullptr;
  selectedColor = bColor;
}

void Painter::Init() {
  Setup();
  // The mask is set before Register, so States() already answers Paint if it is read during
  // registration.
  states = StateBit(GameMode::States::Paint);
  registered_ = true;
  GameMode::Instance()->Register(this);
}

void Painter::Deinit() {
  if (!registered_) return;
  registered_ = false;
  GameMode::Instance()->Unregister(this);
}

engine::Color Painter::GetColor(const std::string& nameColor) {
  Setup();
  auto it = enumCorresp.find(nameColor);
  if (it != enumCorresp.end()) return it->second;
  auto base = enumCorresp.find(bColor);
  return base != enumCorresp.end() ? base->second : engine::Color(1, 1, 1, 1);
}

std::string Painter::GetVariantColor(const std::string& originColor) {
  Setup();
  auto it = varCorresp.find(originColor);
  if (it == varCorresp.end() || it->second.empty()) return originColor;
  // n is at least 1 here. Range must leave out its upper bound: with three variants the valid
  // indexes are 0, 1 and 2.
  const int n = static_cast<int>(it->second.size());
  return it->second[static_cast<std::size_t>(engine::Random::Range(0, n))];
}

void Painter::SelectColor(const std::string& newColor) {
  Setup();
  selectedColor = newColor;
  engine::Debug::Log("Selected : " + newColor);
}

// Does not call Setup, so a recipe added before the maps are built gives way to an authored one
// for the same pair.
void Painter::AddMix(const std::string& p, const std::string& s, const std::string& r) {
  resCorresp[p][s] = r;
}

// The base colour is tested first, so an unpainted surface takes the selected colour without a
// recipe. With no match the surface name comes back, which PartTouch compares with its own colour
// to detect an unchanged part.
std::string Painter::MixOf(const std::string& surface) {
  Setup();
  if (surface == bColor) return selectedColor;
  if (auto it = resCorresp.find(selectedColor); it != resCorresp.end()) {
    if (auto r = it->second.find(surface); r != it->second.end()) return r->second;
  }
  return surface;
}

std::string Painter::MixColor(const std::string& surface) {
  lastMix = MixOf(surface);
  engine::Debug::Log("Mix : " + lastMix + " = " + selectedColor + " + " + surface);
  return lastMix;
}

void Painter::PaintHere(const engine::Vector3& pos, const engine::Ray& ray) {
  if (!cofee) return;
  for (std::int32_t c : onPaintSound) cofee->StartAudio(c);
  if (onPaintParticle.empty()) return;
  engine::Camera* cam = engine::Camera::main();
  const engine::Vector3 up = cam ? cam->transform()->up() : engine::vec3::up;
  const engine::Quaternion rot = engine::LookRotation(ray.direction, -up);
  // The offset is turned into the ray's frame and subtracted, so a positive z moves the splash
  // back along the ray.
  const engine::Vector3 at = pos - rot * offsetParticle;
  for (std::int32_t c : onPaintParticle) cofee->StartParticle(c, at);
}

void Painter::NothingMixedHere() {
  if (!cofee) return;
  for (std::int32_t c : onUnchangedSound) cofee->StartAudio(c);
}

void Painter::OnStateEnable(GameMode::States) {
  enabled(true);
  GameActions::PlayAnimations(OnShow);
}

void Painter::OnStateDisable(GameMode::States) {
  enabled(false);
  GameActions::PlayAnimations(OnHide);
}

}  // namespace Corvale::Fablewick

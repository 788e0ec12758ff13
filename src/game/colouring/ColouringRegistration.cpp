/*
 * Enters the colouring types in the engine's type registry, pairing name strings with member
 * pointers. RegisterColouringTypes takes the plain value structs first, as records, then the
 * components with their fields and methods, and the enum just before ParticleColor. It also
 * registers occlusion as an animated property; the local helper OcclusionValue builds it from
 * callbacks that find the component and read or write its value.
 */
#include "src/game/colouring/ColouringRegistration.h"

#include "engine/animation/AnimatedProperties.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "src/game/colouring/ColorButton.h"
#include "src/game/colouring/ColorMix.h"
#include "src/game/colouring/ColorsMenu.h"
#include "src/game/colouring/Finale.h"
#include "src/game/colouring/Mixture.h"
#include "src/game/colouring/ObjectColor.h"
#include "src/game/colouring/ObjectMenu.h"
#include "src/game/colouring/OcclusionShader.h"
#include "src/game/colouring/PaintEnd.h"
#include "src/game/colouring/Painter.h"
#include "src/game/colouring/PartTouch.h"
#include "src/game/colouring/ParticleColor.h"

namespace Corvale::Fablewick {

namespace {
// Clips darken objects by keying the behaviour's value, which it forwards.
engine::AnimatedProperty OcclusionValue() {
  // The callbacks form a chain: resolve finds the component on an object, then get and set work on
  // that result, using v[0] for the single channel.
  engine::AnimatedProperty p;
  p.channels = 1;
  p.resolve = [](engine::GameObject& go) -> engine::Object* {
    return go.GetComponent<OcclusionShader>();
  };
  // The static_cast here and in set is unchecked, so o must be an OcclusionShader, as resolve
  // returns; another type would be undefined behaviour.
  p.get = [](engine::Object& o, float* v) { v[0] = static_cast<OcclusionShader&>(o).occlusion; };
  p.set = [](engine::Object& o, const float* v) {
    static_cast<OcclusionShader&>(o).occlusion = v[0];
  };
  return p;
}
}  // namespace

void RegisterColouringTypes() {
  // Held by reference, so the entries below land in the shared registry and not in a local copy.
  auto& reg = engine::TypeRegistry::Instance();

  // The string is the registered name and stands apart from the member pointer: renaming a C++
  // member leaves it as it was, while editing the string changes the name itself.
  reg.Record<ColorEnumeration>("Corvale.Fablewick.ColorEnumeration")
      .Field("color", &ColorEnumeration::color)
      .Field("name", &ColorEnumeration::name);
  reg.Record<ColorResult>("Corvale.Fablewick.ColorResult")
      .Field("iresult", &ColorResult::iresult)
      .Field("iprimary", &ColorResult::iprimary)
      .Field("isecondary", &ColorResult::isecondary);
  reg.Record<ColorVariation>("Corvale.Fablewick.ColorVariation")
      .Field("main", &ColorVariation::main)
      .Field("variants", &ColorVariation::variants);

  reg.Component<Painter>("Corvale.Fablewick.Painter")
      .Field("bColor", &Painter::bColor)
      .Field("enumeration", &Painter::enumeration)
      .Field("result", &Painter::result)
      .Field("variations", &Painter::variations)
      .Field("OnShow", &Painter::OnShow)
      .Field("OnHide", &Painter::OnHide)
      .Field("offsetParticle", &Painter::offsetParticle)
      .Field("onPaintSound", &Painter::onPaintSound)
      .Field("onPaintParticle", &Painter::onPaintParticle)
      .Field("onUnchangedSound", &Painter::onUnchangedSound)
      .Method("SelectColor", &Painter::SelectColor);

  // Field onClick and method OnClick differ only in the case of one letter: the field is the
  // animation data, the method is the handler that plays it.
  reg.Component<ColorButton>("Corvale.Fablewick.ColorButton")
      .Field("defaultButton", &ColorButton::defaultButton)
      .Field("colorToUse", &ColorButton::colorToUse)
      .Field("image", &ColorButton::image)
      .Field("button", &ColorButton::button)
      .Field("onClick", &ColorButton::onClick)
      .Field("onDeselect", &ColorButton::onDeselect)
      .Field("sound", &ColorButton::sound)
      .Method("OnClick", &ColorButton::OnClick);

  // The type name repeats ColorsMenu::kFullTypeName, so keep the two equal. The private cofee is
  // not registered; OnCreate looks it up.
  reg.Component<ColorsMenu>("Corvale.Fablewick.ColorsMenu")
      .Field("colors", &ColorsMenu::colors)
      .Field("onPaintSound", &ColorsMenu::onPaintSound)
      .Field("onPaintParticle", &ColorsMenu::onPaintParticle);

  reg.Component<Mixture>("Corvale.Fablewick.Mixture")
      .Field("color1", &Mixture::color1)
      .Field("color2", &Mixture::color2)
      .Field("result", &Mixture::result);
  // Left at their defaults, instances 0 and random false show all recipes in the painter's order;
  // toCopy has to be set for rows to appear.
  reg.Component<ColorMix>("Corvale.Fablewick.ColorMix")
      .Field("toCopy", &ColorMix::toCopy)
      .Field("instances", &ColorMix::instances)
      .Field("random", &ColorMix::random);

  reg.Component<PartTouch>("Corvale.Fablewick.PartTouch")
      .Field("time", &PartTouch::time)
      .Field("timeMultiplier", &PartTouch::timeMultiplier);

  reg.Component<ObjectMenu>("Corvale.Fablewick.ObjectMenu")
      .Field("time", &ObjectMenu::time)
      .Field("timeMultiplier", &ObjectMenu::timeMultiplier)
      .Field("isTouchable", &ObjectMenu::isTouchable);

  reg.Component<ObjectColor>("Corvale.Fablewick.ObjectColor")
      .Field("idActivation", &ObjectColor::idActivation)
      .Field("target", &ObjectColor::target)
      .Field("startTrigger", &ObjectColor::startTrigger)
      .Field("endTrigger", &ObjectColor::endTrigger)
      .Field("spawnTrigger", &ObjectColor::spawnTrigger)
      .Field("onTouchSounds", &ObjectColor::onTouchSounds)
      .Field("onTouchEffect", &ObjectColor::onTouchEffect)
      .Field("offsetParticle", &ObjectColor::offsetParticle)
      .Field("onTouchParticle", &ObjectColor::onTouchParticle)
      .Field("onHit", &ObjectColor::onHit)
      .Field("spawner", &ObjectColor::spawner)
      .Field("isSpawn", &ObjectColor::isSpawn)
      .Method("Hit", &ObjectColor::Hit);

  reg.Component<Finale>("Corvale.Fablewick.Finale")
      .Field("sound", &Finale::sound)
      .Field("sparkle", &Finale::sparkle)
      .Field("interval", &Finale::interval)
      .Field("lift", &Finale::lift);

  reg.Component<PaintEnd>("Corvale.Fablewick.PaintEnd")
      .Method("SwitchToCamera", &PaintEnd::SwitchToCamera);

  reg.Component<OcclusionShader>("Corvale.Fablewick.OcclusionShader")
      .Field("occlusion", &OcclusionShader::occlusion);
  // Registers the property under both the short and the full type name, so either spelling leads
  // to the same value; each pass builds its own AnimatedProperty.
  for (const char* type : {"OcclusionShader", "Corvale.Fablewick.OcclusionShader"})
    engine::AnimatedProperties::Register(type, "occlusion", OcclusionValue());

  // The names are paired with their values by hand, so an enumerator added to ColorType needs its
  // own pair here.
  reg.Enum<ParticleColor::ColorType>("Corvale.Fablewick.ParticleColor.ColorType",
                                     {{"SelectedColor", ParticleColor::ColorType::SelectedColor},
                                      {"MixColor", ParticleColor::ColorType::MixColor}});
  reg.Component<ParticleColor>("Corvale.Fablewick.ParticleColor")
      .Field("typeColor", &ParticleColor::typeColor);
}

}  // namespace Corvale::Fablewick

/*
 * Describes the camera behaviours to the engine's type registry, tying string names to C++ member
 * pointers so that data can reach fields and methods by name. Both enums are registered ahead of
 * the component whose field uses them. The occlusion value also becomes an animated property,
 * built from three captureless functions that find the component, read its float and write it.
 */
#include "src/game/CameraRegistration.h"

#include "engine/animation/AnimatedProperties.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "src/game/ButtonCamera.h"
#include "src/game/CameraChaser.h"
#include "src/game/CameraManned.h"
#include "src/game/CinematicCamera.h"
#include "src/game/Delimitor.h"
#include "src/game/OcclusionShader.h"
#include "src/game/ParticleColor.h"

namespace Corvale::Fablewick {

namespace {
// Clips darken objects by keying the behaviour's value, which it forwards.
engine::AnimatedProperty OcclusionValue() {
  engine::AnimatedProperty p;
  // One channel means that get and set touch v[0] and nothing beyond it.
  p.channels = 1;
  p.resolve = [](engine::GameObject& go) -> engine::Object* {
    return go.GetComponent<OcclusionShader>();
  };
  // The static casts in get and set check nothing: they rely on being handed the object that
  // resolve returned, which is an OcclusionShader.
  p.get = [](engine::Object& o, float* v) { v[0] = static_cast<OcclusionShader&>(o).occlusion; };
  p.set = [](engine::Object& o, const float* v) {
    static_cast<OcclusionShader&>(o).occlusion = v[0];
  };
  return p;
}
}  // namespace

// The strings are the contract with authored data. Renaming a C++ member needs only its pointer
// changed here, while changing a string cuts off data that uses the old name.
void RegisterCameraTypes() {
  auto& reg = engine::TypeRegistry::Instance();

  reg.Enum<CameraManned::InputType>(
      "Corvale.Fablewick.CameraManned.InputType",
      {{"Pointer", CameraManned::InputType::Pointer}, {"Data", CameraManned::InputType::Data}});
  // Several of these are only starting values: entering a phase overwrites x and y from the
  // transform's angles, picks a new target, and with a target found also replaces delimitor and
  // distance. The drag state, controlled and lastInput, is left out because it belongs to the run.
  reg.Component<CameraManned>("Corvale.Fablewick.CameraManned")
      .Field("target", &CameraManned::target)
      .Field("delimitor", &CameraManned::delimitor)
      .Field("distance", &CameraManned::distance)
      .Field("sensibility", &CameraManned::sensibility)
      .Field("speedTranslation", &CameraManned::speedTranslation)
      .Field("speedRotation", &CameraManned::speedRotation)
      .Field("speedDistance", &CameraManned::speedDistance)
      .Field("reverseAxis", &CameraManned::reverseAxis)
      .Field("x", &CameraManned::x)
      .Field("y", &CameraManned::y)
      .Field("type", &CameraManned::type)
      .Field("inputAxis", &CameraManned::inputAxis)
      .Method("InputDistance", &CameraManned::InputDistance);

  reg.Component<Delimitor>("Corvale.Fablewick.Delimitor")
      .Field("circular", &Delimitor::circular)
      .Field("around", &Delimitor::around)
      .Field("center", &Delimitor::center)
      .Field("up", &Delimitor::up)
      .Field("right", &Delimitor::right)
      .Field("left", &Delimitor::left)
      .Field("down", &Delimitor::down)
      .Field("globalRotation", &Delimitor::globalRotation)
      .Field("init", &Delimitor::init);

  reg.Component<ButtonCamera>("Corvale.Fablewick.ButtonCamera")
      .Field("refCam", &ButtonCamera::refCam)
      .Field("axisToSend", &ButtonCamera::axisToSend)
      .Method("SendAxis", &ButtonCamera::SendAxis)
      .Method("ResetAxis", &ButtonCamera::ResetAxis);

  // An authored target does not survive the start, where FindTarget replaces it with the main
  // camera's transform or null.
  reg.Component<CameraChaser>("Corvale.Fablewick.CameraChaser")
      .Field("offsetZ", &CameraChaser::offsetZ)
      .Field("target", &CameraChaser::target);

  // Each use flag gates the value beside it: with useSensibilityRotation false,
  // sensibilityRotation is ignored and the steered camera keeps its own speedRotation. The started
  // flag is run-time state and is not registered.
  reg.Component<CinematicCamera>("Corvale.Fablewick.CinematicCamera")
      .Field("isWaypoint", &CinematicCamera::isWaypoint)
      .Field("idOrder", &CinematicCamera::idOrder)
      .Field("transition", &CinematicCamera::transition)
      .Field("sensibility", &CinematicCamera::sensibility)
      .Field("useSensibility", &CinematicCamera::useSensibility)
      .Field("sensibilityTranslation", &CinematicCamera::sensibilityTranslation)
      .Field("useSensibilityTranslation", &CinematicCamera::useSensibilityTranslation)
      .Field("sensibilityRotation", &CinematicCamera::sensibilityRotation)
      .Field("useSensibilityRotation", &CinematicCamera::useSensibilityRotation)
      .Field("curve", &CinematicCamera::curve)
      .Method("ForceEnable", &CinematicCamera::ForceEnable);

  reg.Component<OcclusionShader>("Corvale.Fablewick.OcclusionShader")
      .Field("occlusion", &OcclusionShader::occlusion);
  // The property is registered under the short and the qualified type name, so a clip that keys
  // either spelling drives the same field.
  for (const char* type : {"OcclusionShader", "Corvale.Fablewick.OcclusionShader"})
    engine::AnimatedProperties::Register(type, "occlusion", OcclusionValue());

  reg.Enum<ParticleColor::ColorType>("Corvale.Fablewick.ParticleColor.ColorType",
                                     {{"SelectedColor", ParticleColor::ColorType::SelectedColor},
                                      {"MixColor", ParticleColor::ColorType::MixColor}});
  reg.Component<ParticleColor>("Corvale.Fablewick.ParticleColor")
      .Field("typeColor", &ParticleColor::typeColor);
}

}  // namespace Corvale::Fablewick

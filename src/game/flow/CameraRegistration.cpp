/*
 * Pairs string names with member pointers of five camera-related components, so that the type
 * registry knows their fields and a few of their methods by name. One function does all the work
 * on the registry's single instance: an enum first, then each component as one chain of calls. The
 * string and the pointer of an entry are independent, so a member renamed in C++ can keep its
 * registered name.
 */
#include "src/game/flow/CameraRegistration.h"

#include "engine/assets/TypeRegistry.h"
#include "src/game/flow/ButtonCamera.h"
#include "src/game/flow/CameraChaser.h"
#include "src/game/flow/CameraManned.h"
#include "src/game/flow/CinematicCamera.h"
#include "src/game/flow/Delimitor.h"

namespace Corvale::Fablewick {

void RegisterCameraTypes() {
  auto& reg = engine::TypeRegistry::Instance();

  // The pairs are written out by hand: an enumerator added to InputType stays unknown to the
  // registry until it gets a pair here.
  reg.Enum<CameraManned::InputType>(
      "Corvale.Fablewick.CameraManned.InputType",
      {{"Pointer", CameraManned::InputType::Pointer}, {"Data", CameraManned::InputType::Data}});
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

  // Delimitor::Limit clamps around globalRotation by up, down, left and right, in degrees. With
  // circular set it uses none of the four; with around set it leaves out left and right.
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

  reg.Component<CameraChaser>("Corvale.Fablewick.CameraChaser")
      .Field("offsetZ", &CameraChaser::offsetZ)
      .Field("target", &CameraChaser::target);

  // The private started flag has no entry because it belongs to a running flight. The inherited
  // phase mask has none either: OnStart sets it in code, so an authored value would be
  // overwritten.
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
}

}  // namespace Corvale::Fablewick

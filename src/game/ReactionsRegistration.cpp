/*
 * Hands the free-play components to the engine's type registry, pairing a string for each type,
 * field and method with the C++ member behind it. A single function makes one pass over the
 * registry singleton and keeps no state of its own. The compiler checks the member pointers but
 * not the strings, so renaming a member leaves the registered name as it was.
 */
#include "src/game/ReactionsRegistration.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "src/game/Galerie.h"
#include "src/game/PushPaper.h"
#include "src/game/ReactionButton.h"
#include "src/game/ReactionTouch.h"
#include "src/game/Reactions.h"
#include "src/game/ScreenShoot_overview.h"

namespace Corvale::Fablewick {

// Reactions and ScreenShoot_overview declare this function a friend, though the members of theirs
// bound here are public.
void RegisterReactionTypes() {
  auto& reg = engine::TypeRegistry::Instance();

  // Modes are matched by name, so a new enumerator needs its own entry here as well.
  reg.Enum<Reactions::Actions>("Corvale.Fablewick.Reactions.Actions",
                               {{"None", Reactions::Actions::None},
                                {"Camera", Reactions::Actions::Camera},
                                {"Touch", Reactions::Actions::Touch},
                                {"Throw", Reactions::Actions::Throw},
                                {"Viewer", Reactions::Actions::Viewer}});

  // The current mode and the pending-throw flag are left out: they are run-time state that starts
  // at None and false.
  reg.Component<Reactions>("Corvale.Fablewick.Reactions")
      .Field("onShow", &Reactions::onShow)
      .Field("onHide", &Reactions::onHide)
      .Field("viewer", &Reactions::viewer)
      .Field("camera", &Reactions::camera)
      .Field("ball", &Reactions::ball)
      .Field("ballOffset", &Reactions::ballOffset)
      .Field("scaleBall", &Reactions::scaleBall)
      .Method("LaunchCamera", &Reactions::LaunchCamera)
      .Method("LaunchViewer", &Reactions::LaunchViewer);

  // onClick is a field and OnClick a method; the names differ only in case, so keep it exact.
  reg.Component<ReactionButton>("Corvale.Fablewick.ReactionButton")
      .Field("defaultButton", &ReactionButton::defaultButton)
      .Field("button", &ReactionButton::button)
      .Field("onClick", &ReactionButton::onClick)
      .Field("onDeselect", &ReactionButton::onDeselect)
      .Field("action", &ReactionButton::action)
      .Method("OnClick", &ReactionButton::OnClick);

  reg.Component<ReactionTouch>("Corvale.Fablewick.ReactionTouch")
      .Field("onTouchSounds", &ReactionTouch::onTouchSounds)
      .Field("onTouchEffect", &ReactionTouch::onTouchEffect)
      .Field("onTouchParticle", &ReactionTouch::onTouchParticle)
      .Field("onHit", &ReactionTouch::onHit)
      .Method("Hit", &ReactionTouch::Hit);

  // Fields only: no PushPaper method can be called by name through this entry.
  reg.Component<PushPaper>("Corvale.Fablewick.PushPaper")
      .Field("force", &PushPaper::force)
      .Field("torque", &PushPaper::torque)
      .Field("onlyOnce", &PushPaper::onlyOnce)
      .Field("audioEffect", &PushPaper::audioEffect)
      .Field("particleEffect", &PushPaper::particleEffect);

  // CharacterPicture is the entry point; TakePictures stays unbound because it relies on the path,
  // camera and busy flag prepared there.
  reg.Component<ScreenShoot_overview>("Corvale.Fablewick.ScreenShoot_overview")
      .Field("useMainCamera", &ScreenShoot_overview::useMainCamera)
      .Field("toscreenshoot", &ScreenShoot_overview::toscreenshoot)
      .Field("galerie", &ScreenShoot_overview::galerie)
      .Method("CharacterPicture", &ScreenShoot_overview::CharacterPicture);

  // Keep the spelling of UpateRenderer, since the string is the key by which data would find the
  // method.
  reg.Component<Galerie>("Corvale.Fablewick.Galerie")
      .Field("galerie_access", &Galerie::galerie_access)
      .Field("BT_next", &Galerie::BT_next)
      .Field("BT_prev", &Galerie::BT_prev)
      .Field("rawImage", &Galerie::rawImage)
      .Field("GO_galerie", &Galerie::GO_galerie)
      .Method("Next", &Galerie::Next)
      .Method("Prev", &Galerie::Prev)
      .Method("RemoveImage", &Galerie::RemoveImage)
      .Method("UpateRenderer", &Galerie::UpateRenderer);
}

}  // namespace Corvale::Fablewick

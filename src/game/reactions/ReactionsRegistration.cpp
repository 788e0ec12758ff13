/*
 * Describes the free-play types to the type registry, tying the names used in data to C++ members.
 * Only authored settings and a few callable methods are listed; running state such as the current
 * mode or the holding pointer stays out.
 */
#include "src/game/reactions/ReactionsRegistration.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "src/game/reactions/PushPaper.h"
#include "src/game/reactions/ReactionButton.h"
#include "src/game/reactions/ReactionTouch.h"
#include "src/game/reactions/Reactions.h"

namespace Corvale::Fablewick {

void RegisterReactionTypes() {
  auto& reg = engine::TypeRegistry::Instance();

  // These strings match Reactions::Name but form a separate list, so a new mode must be added to
  // both.
  reg.Enum<Reactions::Actions>("Corvale.Fablewick.Reactions.Actions",
                               {{"None", Reactions::Actions::None},
                                {"Camera", Reactions::Actions::Camera},
                                {"Touch", Reactions::Actions::Touch},
                                {"Throw", Reactions::Actions::Throw},
                                {"Viewer", Reactions::Actions::Viewer}});

  // The same seven fields are copied by the Reactions copy constructor; a new authored field
  // belongs in both places. LaunchCamera and LaunchViewer, called by name, switch the panels
  // without changing the current mode.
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

  // Calling OnClick by name selects the mode silently, because the sound is played by the listener
  // bound in OnStart.
  reg.Component<ReactionButton>("Corvale.Fablewick.ReactionButton")
      .Field("defaultButton", &ReactionButton::defaultButton)
      .Field("button", &ReactionButton::button)
      .Field("onClick", &ReactionButton::onClick)
      .Field("onDeselect", &ReactionButton::onDeselect)
      .Field("action", &ReactionButton::action)
      .Field("sound", &ReactionButton::sound)
      .Method("OnClick", &ReactionButton::OnClick);

  reg.Component<ReactionTouch>("Corvale.Fablewick.ReactionTouch")
      .Field("onTouchSounds", &ReactionTouch::onTouchSounds)
      .Field("onTouchEffect", &ReactionTouch::onTouchEffect)
      .Field("onTouchParticle", &ReactionTouch::onTouchParticle)
      .Field("onHit", &ReactionTouch::onHit)
      .Method("Hit", &ReactionTouch::Hit);

  // The near-camera limits are not listed: Reactions sets them on each thrown copy through
  // KeepSmallNear.
  reg.Component<PushPaper>("Corvale.Fablewick.PushPaper")
      .Field("force", &PushPaper::force)
      .Field("torque", &PushPaper::torque)
      .Field("onlyOnce", &PushPaper::onlyOnce)
      .Field("audioEffect", &PushPaper::audioEffect)
      .Field("particleEffect", &PushPaper::particleEffect);
}

}  // namespace Corvale::Fablewick

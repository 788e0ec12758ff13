#pragma once
// SavePicture: the album's save button, for grown-ups. A tap opens the
// parental gate; the right answer hands the picture shown when the button
// was tapped to the system (Application::SharePicture: the browser's share
// sheet or a download, the desktop's picture viewer); a wrong one does
// nothing. With the album empty, or no gate in the scene, a tap does nothing
// (the latter with one error line). Binds itself to the Button on its object.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Corvale::Fablewick {

class Galerie;

class SavePicture : public engine::Behaviour {
 public:
  SavePicture() = default;
  SavePicture(const SavePicture&) = default;

  /// The click: the gate, with the shown picture's file kept for its answer.
  void OnClick();

  void OnCreate() override;

  // Authored.
  engine::Ref<Galerie> galerie;
};

}  // namespace Corvale::Fablewick

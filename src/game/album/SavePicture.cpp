#include "src/game/album/SavePicture.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/services/Application.h"
#include "engine/ui/Button.h"
#include "src/game/album/Galerie.h"
#include "src/gate/ParentalCheckManager.h"

namespace Corvale::Fablewick {

void SavePicture::OnCreate() {
  if (auto* button = GetComponent<engine::Button>())
    button->onClick.AddListener(engine::Delegate<void()>(this, &SavePicture::OnClick));
}

void SavePicture::OnClick() {
  if (!galerie) return;
  const auto& images = galerie->Images();
  const std::int32_t shown = galerie->CurrentID();
  if (shown < 0 || static_cast<std::size_t>(shown) >= images.size()) return;
  auto* gate = Corvale::Tools::ParentalCheckManager::Instance();
  // No gate, no way out: a picture never leaves the game unchecked.
  if (!gate) {
    engine::Debug::LogError(
        "SavePicture: no parental gate in the scene; the picture stays in the album");
    return;
  }
  // The answer may come after the album paged on or this button went: the
  // file is the one shown at the tap, and the callback holds no pointer.
  std::string file = images[static_cast<std::size_t>(shown)].imgPath;
  gate->NewControl([file](bool pass) {
    if (pass) engine::Application::SharePicture(file);
  });
}

}  // namespace Corvale::Fablewick

/*
 * Describes the album's four component types to the shared type registry, tying each string name
 * to a member pointer. Runtime state such as the loaded pictures or the bin's armed flag is not
 * registered.
 */
#include "src/game/album/AlbumRegistration.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "src/game/album/AlbumBin.h"
#include "src/game/album/Galerie.h"
#include "src/game/album/SavePicture.h"
#include "src/game/album/ScreenShoot_overview.h"

namespace Corvale::Fablewick {

void RegisterAlbumTypes() {
  auto& reg = engine::TypeRegistry::Instance();

  reg.Component<ScreenShoot_overview>("Corvale.Fablewick.ScreenShoot_overview")
      .Field("useMainCamera", &ScreenShoot_overview::useMainCamera)
      .Field("toscreenshoot", &ScreenShoot_overview::toscreenshoot)
      .Field("galerie", &ScreenShoot_overview::galerie)
      .Method("CharacterPicture", &ScreenShoot_overview::CharacterPicture);

  // These five fields are the same ones Galerie's copy constructor carries over; a new authored
  // field has to be added in both places. UpateRenderer is spelled this way in the string as well
  // as in the code.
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

  // The same pairing holds here: the five fields match those copied by AlbumBin's copy
  // constructor.
  reg.Component<AlbumBin>("Corvale.Fablewick.AlbumBin")
      .Field("galerie", &AlbumBin::galerie)
      .Field("armedSprite", &AlbumBin::armedSprite)
      .Field("armedTime", &AlbumBin::armedTime)
      .Field("armSound", &AlbumBin::armSound)
      .Field("deleteSound", &AlbumBin::deleteSound)
      .Method("Tap", &AlbumBin::Tap);

  reg.Component<SavePicture>("Corvale.Fablewick.SavePicture")
      .Field("galerie", &SavePicture::galerie)
      .Method("OnClick", &SavePicture::OnClick);
}

}  // namespace Corvale::Fablewick

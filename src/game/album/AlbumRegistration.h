#pragma once
// Registers the album's types (the photo capture and the gallery) with the
// type registry. Called once from Corvale::RegisterAllTypes.
namespace Corvale::Fablewick {
void RegisterAlbumTypes();
}

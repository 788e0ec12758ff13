/*
 * Shows the pictures of the album folder one at a time and keeps only the current one and its
 * neighbours decoded. OnStart recovers leftovers, lists the folder into img in order of age and
 * shows the first picture. Next, Prev and RemoveImage change currentID and then call
 * UpdateTexture, which sets the buttons, moves the window of loaded textures and ends in Show.
 * When img is empty, UpdateTexture closes the gallery instead.
 */
#include "src/game/album/Galerie.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/services/Application.h"
#include "engine/services/DataFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "src/game/album/AlbumRecovery.h"
#include "src/game/reactions/Reactions.h"

namespace Corvale::Fablewick {

namespace fs = std::filesystem;

Galerie::PImages::PImages(std::string path, std::int32_t id_, bool creatTexture)
    : imgPath(std::move(path)), id(id_) {
  engine::Debug::Log("New Image in galery " + std::to_string(id) + " At " + imgPath);
  if (creatTexture) LoadTexture();
}

void Galerie::PImages::LoadTexture() {
  // A picture that failed once stays broken, so paging past it again neither rereads the file nor
  // repeats the error.
  if (imgTexture || broken) return;
  engine::Debug::Log("Load texture " + std::to_string(id));
  std::string why;
  std::vector<std::uint8_t> bytes;
  // The file may have changed since the listing: read as the data folder's files are.
  switch (engine::DataFile::Read(imgPath, kMaxFileBytes, bytes, why)) {
    case engine::DataFile::Result::Read:
      why.clear();
      break;
    case engine::DataFile::Result::Absent:
      why = "cannot be read (it is gone)";
      break;
    case engine::DataFile::Result::TooLarge:
      why = "is not shown: " + why;
      break;
    case engine::DataFile::Result::Unreadable:
      why = "cannot be read (" + why + ")";
      break;
  }
  auto tex = std::make_shared<engine::Texture2D>(2, 2, imgPath);
  std::string decode;
  // Decoding is tried only after a good read; from here on an empty why means the picture can be
  // shown.
  if (why.empty() && !tex->LoadImage(bytes, decode)) why = "shows nothing: " + decode;
  if (!why.empty()) {
    broken = true;
    engine::Debug::LogError("Galerie: picture " + std::to_string(id) + " " + imgPath + " " + why);
    return;
  }
  tex->Apply();
  imgTexture = std::move(tex);
}

void Galerie::PImages::UnloadTexture() {
  if (!imgTexture) return;
  engine::Debug::Log("Unload texture " + std::to_string(id));
  imgTexture.reset();
}

// Copies the authored references only; the copy builds its own list from the folder in OnStart.
Galerie::Galerie(const Galerie& o)
    : engine::Behaviour(o),
      galerie_access(o.galerie_access),
      BT_next(o.BT_next),
      BT_prev(o.BT_prev),
      rawImage(o.rawImage),
      GO_galerie(o.GO_galerie) {}

void Galerie::OnStart() {
  currentID = 0;
  path = engine::Application::persistentDataPath() + "/album/";
  Interactable(galerie_access, false);
  img.clear();
  // Must come before the listing, so that recovered pictures already appear in this run.
  RecoverHalfSavedPictures(engine::Application::persistentDataPath());
  LoadPathFolder();
  UpdateTexture(-1);
}

void Galerie::OnEnable() {
  UpdateTexture(-1);
}

void Galerie::OnDisable() {
  if (Reactions* r = Reactions::Instance()) r->CurrentAction(Reactions::Actions::None);
}

void Galerie::LoadPathFolder() {
  std::error_code ec;
  struct Found {
    fs::file_time_type time;
    std::string name;
    std::string path;
  };
  std::vector<Found> files;
  // A missing folder is an empty album, not an error.
  if (fs::is_directory(path, ec)) {
    // An error partway ends the walk, but the files found until then are still shown.
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
      // Only plain files: a link could lead out of the album.
      if (it->symlink_status(ec).type() != fs::file_type::regular) continue;
      std::error_code timeError;
      const fs::file_time_type time = it->last_write_time(timeError);
      // A file whose time cannot be read gets the earliest possible one and so sorts to the front.
      files.push_back({timeError ? fs::file_time_type::min() : time, it->path().filename().string(),
                       it->path().string()});
    }
    if (ec) engine::Debug::LogError("Galerie: cannot list the album " + path + ": " + ec.message());
  }
  // The folder lists in no useful order and photos have random names: page
  // them in the order they were taken, the name settling equal times.
  std::sort(files.begin(), files.end(), [](const Found& x, const Found& y) {
    return x.time != y.time ? x.time < y.time : x.name < y.name;
  });
  Interactable(galerie_access, !files.empty());
  for (const Found& f : files) StartCoroutine(UpdateImage(f.path));
}

engine::FrameTask Galerie::UpdateImage(std::string pathDestination) {
  engine::Debug::Log("Update Image " + pathDestination);
  const auto index = static_cast<std::int32_t>(img.size());
  // With currentID 0, pictures 0 and 1 are decoded as they are added, while picture 2 and later
  // ones keep only their path until paging reaches them.
  const bool inWindow = index < 2 || index <= currentID + 1;
  img.emplace_back(pathDestination, index, inWindow);
  Interactable(galerie_access, true);
  Buttons();
  co_return;
}

void Galerie::Buttons() {
  const auto count = static_cast<std::int32_t>(img.size());
  // Brings currentID back into range after a removal. An empty album gives 0 with both buttons
  // off, since 0 is not below -1.
  currentID = std::clamp(currentID, 0, std::max(0, count - 1));
  Interactable(BT_prev, currentID != 0);
  Interactable(BT_next, currentID < count - 1);
}

// from is the index shown before a single step, or -1 to check the whole list when the old window
// can't be relied on.
void Galerie::UpdateTexture(std::int32_t from) {
  if (img.empty()) {
    Interactable(galerie_access, false);
    if (GO_galerie) GO_galerie->SetActive(false);
    if (Reactions* r = Reactions::Instance()) r->CurrentAction(Reactions::Actions::None);
    if (rawImage) rawImage->texture(nullptr);
    return;
  }
  Interactable(galerie_access, true);
  Buttons();
  const auto count = static_cast<std::int32_t>(img.size());
  // The window moves before the picture is shown, so the shown picture is
  // always loaded by the time it is handed to the image.
  if (from == -1) {
    for (std::int32_t i = 0; i < count; ++i) {
      if (std::abs(i - currentID) > 1)
        Unload(i);
      else
        Load(i);
    }
  } else if (from != currentID) {
    // Going from 4 to 5 unloads 2*4-5 = 3 and loads 2*5-4 = 6; going back from 5 to 4 unloads 6
    // and loads 3. This holds only for steps of one. At either end the result can fall outside the
    // list, which Load and Unload ignore.
    Unload(2 * from - currentID);
    Load(2 * currentID - from);
  }
  Show();
}

// Needs a non-empty img and a currentID in range; both callers check for an empty list first.
void Galerie::Show() {
  if (!rawImage) return;
  const auto& tex = img[static_cast<std::size_t>(currentID)].imgTexture;
  rawImage->texture(tex);
  // A picture that cannot be shown leaves the frame empty rather than white.
  rawImage->enabled(tex != nullptr);
}

void Galerie::Load(std::int32_t i) {
  if (i >= 0 && i < static_cast<std::int32_t>(img.size()))
    img[static_cast<std::size_t>(i)].LoadTexture();
}

void Galerie::Unload(std::int32_t i) {
  if (i >= 0 && i < static_cast<std::int32_t>(img.size()))
    img[static_cast<std::size_t>(i)].UnloadTexture();
}

void Galerie::Next() {
  if (img.empty()) return;
  const std::int32_t old = currentID;
  // On the last picture the index stays the same, and UpdateTexture then leaves the window alone
  // and just shows the picture again.
  currentID = std::min(static_cast<std::int32_t>(img.size()) - 1, currentID + 1);
  UpdateTexture(old);
}

void Galerie::Prev() {
  if (img.empty()) return;
  const std::int32_t old = currentID;
  currentID = std::max(0, currentID - 1);
  UpdateTexture(old);
}

void Galerie::RemoveImage() {
  if (img.empty()) return;
  currentID = std::clamp(currentID, 0, static_cast<std::int32_t>(img.size()) - 1);
  PImages& shown = img[static_cast<std::size_t>(currentID)];
  std::error_code ec;
  // A file that is already gone is not an error here, so its entry is still dropped from the list.
  fs::remove(shown.imgPath, ec);
  if (ec) {
    // Keep the entry: the picture is still there and the child may try again.
    engine::Debug::LogError("Galerie: cannot delete " + shown.imgPath + ": " + ec.message());
    return;
  }
  shown.UnloadTexture();
  img.erase(img.begin() + currentID);
  // Steps to the previous picture: removing 2 shows 1. Removing 0 gives -1, which Buttons clamps
  // to 0, the picture that used to be 1.
  currentID -= 1;
  // Later pictures have moved down by one, so the whole window is checked again.
  UpdateTexture(-1);
}

// Clears the image and hands it the current picture again, without loading or unloading anything.
void Galerie::UpateRenderer() {
  if (img.empty() || !rawImage) return;
  rawImage->texture(nullptr);
  Show();
}

// At most three right after UpdateTexture(-1): the current picture and one on each side.
int Galerie::LoadedCount() const {
  return static_cast<int>(std::count_if(img.begin(), img.end(),
                                        [](const PImages& p) { return p.imgTexture != nullptr; }));
}

// Ignores a button that is not set, so callers need no check of their own.
void Galerie::Interactable(const engine::Ref<engine::Button>& b, bool on) {
  if (b) b->interactable(on);
}

}  // namespace Corvale::Fablewick

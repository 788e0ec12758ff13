#pragma once
// Galerie: the photo album. The album folder's files are listed once when the
// gallery is created, after the pictures a kill left half-saved are settled
// (AlbumRecovery), oldest first (file time, then name); pictures taken later
// are appended. One picture shows at a time in rawImage; Next, Prev and
// RemoveImage page and delete. Only the textures of the shown picture and its
// two neighbours are kept; the others are read from their files when paging
// reaches them and released at once when it leaves them.
//
//  - An empty album switches the access button off, hides the panel and sets
//    the reaction mode to None; so does switching the gallery off.
//  - A file that is not a picture, a damaged PNG or a picture too large to
//    decode is listed but shows nothing, with one error line (only the first
//    time it is read).
//  - Index fields of the pictures (used in log lines) keep the value they
//    had when added, also after earlier pictures are deleted.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"

namespace engine {
class Button;
class RawImage;
class Texture2D;
}  // namespace engine

namespace Corvale::Fablewick {

void RegisterReactionTypes();

class Galerie : public engine::Behaviour {
 public:
  /// One picture of the album.
  class PImages {
   public:
    /// Logs "New Image in galery <id> At <path>"; loads the texture when asked.
    PImages(std::string path, std::int32_t id, bool creatTexture);

    /// Reads and decodes the file unless a texture is loaded ("Load texture <id>").
    void LoadTexture();
    /// Destroys the texture now ("Unload texture <id>").
    void UnloadTexture();

    std::shared_ptr<engine::Texture2D> imgTexture;
    std::string imgPath;
    std::int32_t id = 0;
    /// The file could not be shown; it is not read again.
    bool broken = false;
  };

  /// Files larger than this are not read (a photo of a large screen is a few MB).
  static constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;

  Galerie() = default;
  Galerie(const Galerie& o);

  /// Lists the album folder (at creation).
  void LoadPathFolder();
  /// Appends one picture file ("Update Image <path>"); done in its first step.
  engine::FrameTask UpdateImage(std::string pathDestination);
  /// Shows the current picture and moves the memory window; from is the
  /// previous index after a single step, or -1 to recompute the whole window.
  void UpdateTexture(std::int32_t from);
  void Next();
  void Prev();
  /// Deletes the current picture's file and entry; nothing on an empty album.
  void RemoveImage();
  /// Sets rawImage's texture again to the current picture's.
  void UpateRenderer();

  std::int32_t CurrentID() const { return currentID; }
  const std::vector<PImages>& Images() const { return img; }
  /// How many picture textures are held now.
  int LoadedCount() const;

  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

  // Authored.
  engine::Ref<engine::Button> galerie_access;
  engine::Ref<engine::Button> BT_next;
  engine::Ref<engine::Button> BT_prev;
  engine::Ref<engine::RawImage> rawImage;
  engine::Ref<engine::GameObject> GO_galerie;

 private:
  friend void RegisterReactionTypes();
  void Interactable(const engine::Ref<engine::Button>& b, bool on);
  void Buttons();
  void Show();
  void Load(std::int32_t i);
  void Unload(std::int32_t i);

  std::string path;
  std::int32_t currentID = 0;
  std::vector<PImages> img;
};

}  // namespace Corvale::Fablewick

#pragma once
// ScreenShoot_overview: takes a photo of the scene for the album. At the end of
// the frame the chosen camera's culling mask drops the UI layer and the
// renderer is asked for that camera's picture of the next frame (copied after
// its pass, before the UI overlay, and read back without stalling a frame);
// it is saved as "<GUID>.png" in the album folder (persistent data folder +
// "/album/") and the gallery then appends it. One capture at a time: a press
// while one runs queues one more (at most one waits; a press in the frame the
// capture started is the same press), taken as soon as the running one ends.
//
//  - The PNG is encoded and written on a worker thread; the frame task waits
//    for it frame by frame, so no frame stalls on the encoder, and logs
//    "New screenshot at: \n<path>" and hands the file to the gallery only
//    once it is complete.
//  - The file is written beside the album folder (same file system) and
//    renamed in, never replacing a file; a failed write logs one error line,
//    leaves nothing behind, adds nothing to the gallery, and the next capture
//    may start.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"

namespace engine {
class Camera;
class RenderTexture;
class Texture2D;
}  // namespace engine

namespace Corvale::Fablewick {

class Galerie;
void RegisterReactionTypes();

class ScreenShoot_overview : public engine::Behaviour {
 public:
  ScreenShoot_overview() = default;
  ScreenShoot_overview(const ScreenShoot_overview& o);

  /// A new random GUID in its 36-character lowercase form.
  static std::string NewGuid();

  /// Takes one picture (bound to the photo button); while one runs, queues
  /// one more unless one already waits.
  void CharacterPicture();
  /// Renders, saves and registers one picture.
  engine::FrameTask TakePictures(std::string pathDestination, engine::Ref<engine::Camera> cam);
  /// Whether a new capture may start.
  bool Ready() const { return _isScreenShootReady; }
  /// Whether a picture waits for the running capture to end.
  bool Queued() const { return queued_; }

  void OnStart() override;

  // Authored.
  bool useMainCamera = true;
  std::vector<engine::Ref<engine::Camera>> toscreenshoot;
  engine::Ref<Galerie> galerie;

 private:
  friend void RegisterReactionTypes();
  engine::Camera* ChooseCamera() const;
  /// The capture has ended (saved or not): the next may start, and a queued
  /// one starts now.
  void CaptureEnded();

  bool _isScreenShootReady = false;
  bool queued_ = false;
  int startedFrame_ = -1;
};

}  // namespace Corvale::Fablewick

#pragma once
// LevelProgress: a level's picture survives the app being closed, sent away
// or killed. It watches the colouring (a fill settling, an object finished)
// without changing it, and each time writes the level's state to
// "progress/<level>.json" in the persistent data folder: every part's colour,
// which objects are finished and the colours of their spawned copies. The
// text is made on the frame (well under a millisecond) and written atomically
// on the background writer, so a kill leaves the old file or the new one.
//
// Opening the level (before its first frame) puts the saved state back: the
// finished objects in their colours with their copies alive, the parts of the
// others in theirs, the first unfinished object current and the camera's
// flights moved on so the next flight goes to it. A level saved finished opens
// fresh, as a new page. A file that cannot be used (not JSON, truncated, not
// ours, another version, far too large, or more than a few bad entries) is
// kept aside as ".corrupt" with one error line and the level opens fresh; a
// bad entry inside a good file is one line and is skipped. A file that is
// there but cannot be read (permissions, a folder that cannot be searched, a
// folder or a FIFO in its place) is one line: the level opens fresh and the
// file is never saved over in this visit. Without a file, or without this
// component, nothing changes.
//
// While it is enabled the screen is kept on (a level is being played). It
// also saves when the app enters the background and when it quits.
#include <string>
#include <vector>

#include "engine/assets/Json.h"
#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/Object.h"

namespace Corvale::Fablewick {

class ObjectColor;
class PartTouch;

void RegisterLevelProgressType();

class LevelProgress : public engine::Behaviour {
 public:
  LevelProgress() = default;
  LevelProgress(const LevelProgress&) = default;

  /// The file's "format" and "version"; any other is not ours.
  static constexpr const char* kFormat = "fablewick.progress";
  static constexpr int kVersion = 1;

  /// The progress file of a level in the current data folder; "" when the
  /// name is not a plain file name (it comes from content).
  static std::string PathFor(const std::string& level);
  /// Developer runs (--dev): save on every frame as well (the kill test).
  static void SaveEveryFrame(bool on);

  /// The level's name: `level`, or the scene's name when that is empty.
  std::string Level() const;
  /// Makes the level's state and hands it to the background writer.
  void Save();
  /// The state as it would be saved.
  engine::Json State() const;

  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // Authored.
  std::string level;

 private:
  struct Tracked {
    engine::Ref<ObjectColor> object;
    std::string key;
  };

  void Collect();
  void Subscribe();
  void Unsubscribe();
  /// Puts the saved state back; false when there was nothing to use.
  bool Restore();
  /// Reads and checks the file; null (and the file kept aside) when unusable.
  bool Read(engine::Json& out);
  const std::string* KeyOf(const ObjectColor* o) const;
  static engine::FrameTask SaveEachFrame(engine::Ref<LevelProgress> self);

  std::string path_;
  std::vector<Tracked> objects_;  // ordinary objects of the level, scene order
  std::vector<Tracked> copies_;   // spawned copies
  bool collected_ = false;
  bool subscribed_ = false;
  bool blocked_ = false;  // the file is there but unreadable: never saved over
};

}  // namespace Corvale::Fablewick

#pragma once
// AssetsResources: fetches an advert cell's extra files (files, relative to
// the cell's server folder link) into the download cache and fires onLoad
// when they are declared ready; onReload when a fresh download begins. A run
// always ends with Load(), whatever failed. File names come from the server:
// one that could leave the cache folder is refused with one line.
#include <string>
#include <vector>

#include "engine/assets/UIEvent.h"
#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/Object.h"

namespace Corvale::Lumora {

class AssetsResources : public engine::Behaviour {
 public:
  AssetsResources() = default;
  AssetsResources(const AssetsResources&) = default;

  std::vector<std::string> files;
  std::string link;
  engine::UIEvent onReload;
  engine::UIEvent onLoad;
  bool loaded = false;
  bool mustRedownload = false;
  bool started = false;

  const std::vector<std::string>& Files() const { return files; }
  void Link(const std::string& l) { link = l; }
  /// Stores d in mustRedownload, then Redownload() when true, Load() when false.
  void VersionDifference(bool d);

  virtual void Redownload();
  virtual void Load();

  void OnEnable() override;

  /// The cache folder (the downloader's), with its trailing "/".
  static std::string CacheFolder();

 protected:
  void StartDownload();

 private:
  static engine::FrameTask Download(engine::Ref<AssetsResources> self);
};

}  // namespace Corvale::Lumora

#pragma once
// AdsAssetsLoader: builds the house-advert placements from the downloader's
// notices: the stamp (bundle "timbre") under timbrePlace, the hidden main
// frame (bundle "mainframe") under its own object, and one advert cell per
// further bundle in the main frame's list, ordered by the cells' values.
//
// The shipped game does not show adverts: with removeAtCreation (the default)
// the loader removes itself at creation. StartLoading is what a version that
// shows them calls: it subscribes the handlers, requests the list manifest
// and starts the waiting queue. Failed parts are retried every delayTries
// seconds, at most maxTries times. Disabling the loader unloads every bundle
// with all objects made from it and unsubscribes the handlers.
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "src/promotion/AssetsDownloader.h"

namespace engine {
class RectTransform;
}
namespace Corvale::Tools {
class VerticalLayoutExpand;
}

namespace Corvale::Lumora {

class StampAds;

class AdsAssetsLoader : public engine::Behaviour {
 public:
  using BundleDatas = AssetsDownloader::BundleDatas;
  using Datas = AssetsDownloader::Datas;

  /// True in the shipped game: no house advert is shown.
  static inline bool removeAtCreation = true;

  AdsAssetsLoader();
  AdsAssetsLoader(const AdsAssetsLoader&) = default;

  std::string link;
  std::string mainBundleName = "mainframe";
  std::string timbreName = "timbre";
  engine::Ref<engine::RectTransform> timbrePlace;
  engine::Ref<engine::GameObject> main;
  engine::Ref<Tools::VerticalLayoutExpand> comp;
  std::vector<engine::Ref<engine::GameObject>> content;
  std::deque<std::shared_ptr<BundleDatas>> queue;
  engine::Ref<StampAds> stamp;
  Datas downDatas;
  std::string mainManifest;
  bool mainReady = false;
  bool stampReady = false;

  bool IsReady() const { return mainReady && stampReady; }

  void CompletPart(const std::string& path, const Datas& datas);
  void Failed(const std::string& path, const Datas& datas);
  void LoadAsset(const std::shared_ptr<BundleDatas>& bundle);
  engine::FrameTask WaitingQueue();
  /// Sets mainManifest, subscribes the handlers, requests the list manifest
  /// and starts WaitingQueue.
  void StartLoading(const std::string& listManifestUrl);

  void OnCreate() override;
  void OnDisable() override;

 private:
  static engine::FrameTask Drain(engine::Ref<AdsAssetsLoader> self);
  bool subscribed_ = false;
  /// Bundles already placed: a list answered again (a retry, the cache) adds no copies.
  std::vector<std::string> placed_;
};

}  // namespace Corvale::Lumora

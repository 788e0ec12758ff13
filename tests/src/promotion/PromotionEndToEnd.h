#pragma once
// Drives a loader from its list manifest to a shown main frame whose video
// cell plays (shared by the end-to-end and screenshot tests).
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/VideoPlayer.h"
#include "src/foundation/GameActions.h"
#include "src/input/VerticalLayoutExpand.h"
#include "src/promotion/StampAds.h"
#include "src/promotion/VideoPlayerResources.h"
#include "src/promotion/VideoPlayerToRawImage.h"
#include "tests/src/promotion/PromotionFixture.h"

namespace promotest {

struct Placements {
  bool ok = false;
  Corvale::Lumora::VideoPlayerToRawImage* panel = nullptr;
};

inline std::vector<std::string> CellNames(AdsAssetsLoader* l) {
  std::vector<std::string> out;
  if (l && l->comp)
    for (engine::Transform* c : l->comp->transform()->children())
      out.push_back(c->gameObject()->name());
  return out;
}

/// A second loader like the scene's, on a new object under the UI canvas.
inline AdsAssetsLoader* AddLoader(PromotionWorld& w) {
  auto* rt = engine::RectTransform::NewUIObject("Ads", w.world.Find("UI")->transform());
  auto* go = rt->gameObject();
  rt->anchorMin({0, 0});
  rt->anchorMax({1, 1});
  rt->sizeDelta({0, 0});
  AdsAssetsLoader::removeAtCreation = false;
  auto* l = go->AddComponent<AdsAssetsLoader>();
  l->link = w.base;
  l->timbrePlace = engine::Ref<engine::RectTransform>(
      engine::RectTransform::Of(w.world.Find("StampPlace")->transform()));
  return l;
}

inline Placements DriveToVideo(PromotionWorld& w, AdsAssetsLoader* l) {
  using namespace Corvale::Lumora;
  Placements p;
  l->StartLoading(w.ListUrl());
  if (!w.Pump([&] { return l->IsReady() && l->content.size() == 2 && l->stamp->mainFrame; }))
    return p;
  w.world.Step();  // the stamp takes its click listener once it knows the frame
  l->stamp->GetComponent<engine::Button>()->onClick.Invoke();
  if (!l->main->activeInHierarchy()) return p;
  auto* res = Corvale::Tools::GameActions::GetComponentHierarchy<VideoPlayerResources>(
      l->main->transform());
  if (!res || !w.Pump([&] { return res->loaded && res->vp && !res->vp->url().empty(); })) return p;
  p.panel = Corvale::Tools::GameActions::GetComponentHierarchy<VideoPlayerToRawImage>(
      l->main->transform());
  if (!p.panel) return p;
  p.panel->ShowAndPlay();
  // The clip is opened on a worker: a loaded machine takes some frames.
  p.ok = w.Pump([&] { return p.panel->vp->isPlaying(); }, 600);
  return p;
}

}  // namespace promotest

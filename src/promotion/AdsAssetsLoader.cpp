/*
 * Builds an advert panel from downloaded bundles: a main frame, a stamp, and a cell for each other
 * bundle, ordered by value. StartLoading subscribes to the AssetsDownloader and requests the list;
 * CompletPart receives the answers, requests the bundle manifests and places finished bundles.
 * Cells need the frame's layout, so those finishing before it wait in a queue that Drain empties
 * once mainReady is set. The names in placed_ keep a repeated answer from placing a bundle twice.
 * Failed schedules retries, and OnDisable removes what was placed and unsubscribes.
 */
#include "src/promotion/AdsAssetsLoader.h"

#include <algorithm>
#include <charconv>

#include "engine/BuildSettings.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "src/foundation/GameActions.h"
#include "src/input/VerticalLayoutExpand.h"
#include "src/promotion/AssetsResources.h"
#include "src/promotion/ReturnHome.h"
#include "src/promotion/StampAds.h"

namespace Corvale::Lumora {
namespace {

using Tools::GameActions;

// Cuts at the last dot only: "farm.manifest" gives "farm", "a.b.manifest" gives "a.b", and a name
// without a dot comes back whole.
std::string Stem(const std::string& path) {
  std::string name = AssetsDownloader::FileNameOf(path);
  auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// Null when there is no list or no such entry; if a name occurs twice, the first entry is taken.
std::shared_ptr<AssetsDownloader::BundleDatas> EntryNamed(const AssetsDownloader::Datas& d,
                                                          const std::string& name) {
  if (!d || !d->datas) return nullptr;
  for (const auto& e : *d->datas)
    if (e && e->name == name) return e;
  return nullptr;
}

// A cell's name is its sort key, written by LoadAsset: "12" gives 12. A name that does not start
// with a number leaves v at 0.
int ValueOf(const engine::GameObject* cell) {
  int v = 0;
  const std::string& n = cell->name();
  std::from_chars(n.data(), n.data() + n.size(), v);
  return v;
}

// Two answers list the same bundles with the same values and version.
bool SameList(const AssetsDownloader::Datas& a, const AssetsDownloader::Datas& b) {
  // One and the same record counts as a repeat only if it holds a list.
  if (a == b) return a != nullptr && a->datas.has_value();
  if (!a || !b || !a->datas || !b->datas || a->version != b->version ||
      a->datas->size() != b->datas->size())
    return false;
  // Entries are compared place by place, so the same bundles in another order, or a null entry on
  // either side, make a different list.
  for (std::size_t i = 0; i < a->datas->size(); ++i) {
    const auto& x = (*a->datas)[i];
    const auto& y = (*b->datas)[i];
    if (!x || !y || x->name != y->name || x->value != y->value) return false;
  }
  return true;
}

// The listeners' identity: one key per loader, so Remove finds them again.
const void* CompleteKey(const AdsAssetsLoader* l) {
  return l;
}
// One byte into the loader: a key that differs from CompleteKey's and needs no storage of its own.
const void* FailKey(const AdsAssetsLoader* l) {
  return reinterpret_cast<const char*>(l) + 1;
}

}  // namespace

AdsAssetsLoader::AdsAssetsLoader()
    : link(engine::build::kPromotionUrl),
      downDatas(std::make_shared<AssetsDownloader::DownloadDatas>()) {}

void AdsAssetsLoader::OnCreate() {
  if (removeAtCreation) engine::Destroy(this);
}

void AdsAssetsLoader::StartLoading(const std::string& listManifestUrl) {
  mainManifest = listManifestUrl;
  AssetsDownloader* down = AssetsDownloader::Instance();
  if (!down) return;
  // The listeners hold a Ref, so a notice that comes after the loader is destroyed does nothing.
  engine::Ref<AdsAssetsLoader> self(this);
  if (!subscribed_) {
    down->downloadPartCompleted.Add(AssetsDownloader::Notice::Listener::Keyed(
        CompleteKey(this), [self](const std::string& p, const Datas& d) {
          if (self) self->CompletPart(p, d);
        }));
    down->downloadFailed.Add(AssetsDownloader::Notice::Listener::Keyed(
        FailKey(this), [self](const std::string& p, const Datas& d) {
          if (self) self->Failed(p, d);
        }));
    subscribed_ = true;
  }
  // Requested after subscribing, so that even an answer given during this call is heard.
  down->DownloadListManifest(mainManifest, nullptr);
  StartCoroutine(WaitingQueue());
}

void AdsAssetsLoader::OnDisable() {
  // What was placed goes, whichever bundle made it (an entry may hold a newer
  // bundle than the one its placement came from).
  for (const auto& cell : content)
    if (cell) engine::Destroy(cell.get());
  // The stamp is made under timbrePlace or this object, not under main, so it needs its own
  // Destroy.
  if (stamp) engine::Destroy(stamp->gameObject());
  if (main) engine::Destroy(main.get());
  content.clear();
  queue.clear();
  placed_.clear();
  main = nullptr;
  comp = nullptr;
  stamp = nullptr;
  mainReady = stampReady = false;
  if (downDatas && downDatas->datas)
    for (const auto& e : *downDatas->datas)
      if (e && e->bundle) {
        e->bundle->Unload(true);
        // The entry outlives its bundle, so isDone is cleared with it; otherwise the entry would
        // read as finished while holding nothing.
        e->bundle.reset();
        e->isDone = false;
      }
  if (AssetsDownloader* down = AssetsDownloader::Instance()) {
    // These listeners only carry the key to Remove; their empty bodies are never subscribed.
    down->downloadPartCompleted.Remove(AssetsDownloader::Notice::Listener::Keyed(
        CompleteKey(this), [](const std::string&, const Datas&) {}));
    down->downloadFailed.Remove(AssetsDownloader::Notice::Listener::Keyed(
        FailKey(this), [](const std::string&, const Datas&) {}));
  }
  subscribed_ = false;
}

void AdsAssetsLoader::CompletPart(const std::string& path, const Datas& datas) {
  // The same list again (a retry, the cache answering while offline) changes nothing.
  if (path == mainManifest && SameList(datas, downDatas)) return;
  // Taken over for bundle answers too, so that Failed and OnDisable work on the latest record.
  downDatas = datas;
  if (path == mainManifest) {
    if (AssetsDownloader* down = AssetsDownloader::Instance(); down && datas && datas->datas)
      for (const auto& e : *datas->datas)
        if (e && std::find(placed_.begin(), placed_.end(), e->name) == placed_.end())
          down->DownloadBundleManifest(link + "/" + e->name + ".manifest", downDatas, e);
  } else if (auto e = EntryNamed(datas, Stem(path));
             e && std::find(placed_.begin(), placed_.end(), e->name) == placed_.end()) {
    // On null the frame and stamp branches leave the name out of placed_, so a later answer for
    // that bundle can try again.
    auto make = [&](engine::Transform* parent) -> engine::GameObject* {
      if (!e->bundle || e->mainAssetPrefab.empty()) {
        engine::Debug::LogError("Advert bundle " + e->name + " holds no template");
        return nullptr;
      }
      return e->bundle->Instantiate(e->mainAssetPrefab, parent);
    };
    if (e->name == mainBundleName) {
      if (engine::GameObject* m = make(transform())) {
        main = m;
        m->SetActive(false);
        if (auto* home = GameActions::GetComponentHierarchy<ReturnHome>(m->transform()))
          home->root = main;
        comp = GameActions::GetComponentHierarchy<Tools::VerticalLayoutExpand>(m->transform());
        mainReady = true;
        placed_.push_back(e->name);
      }
    } else if (e->name == timbreName) {
      if (engine::GameObject* s = make(timbrePlace ? timbrePlace->transform() : transform())) {
        auto* st = s->GetComponent<StampAds>();
        if (!st) st = s->AddComponent<StampAds>();
        stamp = st;
        s->SetActive(true);
        stampReady = true;
        placed_.push_back(e->name);
      }
    } else if (mainReady) {
      // Marked before LoadAsset, so a repeated answer is ignored even if the cell could not be
      // shown.
      placed_.push_back(e->name);
      LoadAsset(e);
    } else {
      placed_.push_back(e->name);
      queue.push_back(e);
    }
  }
  // Frame and stamp may arrive in either order, so the link is tried after each answer and made
  // once both exist. A mainFrame that is already set is kept.
  if (mainReady && stampReady && stamp && !stamp->mainFrame) stamp->mainFrame = main;
}

void AdsAssetsLoader::LoadAsset(const std::shared_ptr<BundleDatas>& bundle) {
  if (!bundle || !bundle->bundle || bundle->mainAssetPrefab.empty() || !comp) {
    engine::Debug::LogError("Advert bundle " + (bundle ? bundle->name : std::string("?")) +
                            " cannot be shown");
    return;
  }
  engine::GameObject* cell =
      bundle->bundle->Instantiate(bundle->mainAssetPrefab, comp->transform());
  if (!cell) return;
  cell->name(std::to_string(bundle->value));
  cell->SetActive(true);
  if (auto* res = GameActions::GetComponentHierarchy<AssetsResources>(cell->transform())) {
    res->Link(link + "/");
    res->VersionDifference(bundle->oldVersion != bundle->version);
  }
  content.emplace_back(cell);
  engine::Transform* n = cell->transform();
  const int v = bundle->value;
  // Moves the new cell into order by value. With 10 and 30 at places 0 and 1 and a new 20 at place
  // 2, the 10 moves nothing, then the 30 sends the new cell to place 1, giving 10, 20, 30. Equal
  // values move neither cell, which also covers the new cell meeting itself in content.
  for (const auto& x : content) {
    if (!x) continue;
    engine::Transform* xt = x->transform();
    const int xv = ValueOf(x.get());
    if (v < xv && xt->GetSiblingIndex() < n->GetSiblingIndex()) {
      n->SetSiblingIndex(xt->GetSiblingIndex());
      continue;
    }
    if (xv < v && n->GetSiblingIndex() < xt->GetSiblingIndex())
      xt->SetSiblingIndex(n->GetSiblingIndex());
  }
}

engine::FrameTask AdsAssetsLoader::WaitingQueue() {
  return Drain(engine::Ref<AdsAssetsLoader>(this));
}

engine::FrameTask AdsAssetsLoader::Drain(engine::Ref<AdsAssetsLoader> self) {
  // Also ends when the loader is gone, so the coroutine does not wait forever; the loop below then
  // does nothing.
  engine::WaitUntil ready{[self] { return !self || self->mainReady; }};
  co_yield ready;
  // Once the queue is empty the coroutine ends. Later bundles do not need it, since CompletPart
  // hands them straight to LoadAsset when mainReady is set.
  while (self && !self->queue.empty()) {
    auto e = self->queue.front();
    self->queue.pop_front();
    self->LoadAsset(e);
  }
}

void AdsAssetsLoader::Failed(const std::string& path, const Datas& datas) {
  AssetsDownloader* down = AssetsDownloader::Instance();
  if (!down) return;
  engine::Ref<AdsAssetsLoader> self(this);
  if (auto e = EntryNamed(downDatas, Stem(path))) {
    e->shouldUpdate = true;
    // Tries are read from the bundle's own entry, so one failing bundle does not use up the
    // retries of another. The timer looks up the loader, the downloader and downDatas again after
    // the delay, because each may have changed or gone by then.
    if (e->tries < AssetsDownloader::maxTries)
      StartCoroutine(GameActions::Timer(AssetsDownloader::delayTries, [self, path] {
        if (self)
          if (AssetsDownloader* d = AssetsDownloader::Instance())
            d->DownloadBundleManifest(path, self->downDatas);
      }));
  } else if (path == mainManifest) {
    if (datas && datas->tries < AssetsDownloader::maxTries)
      StartCoroutine(GameActions::Timer(AssetsDownloader::delayTries, [self, path] {
        if (self)
          if (AssetsDownloader* d = AssetsDownloader::Instance())
            d->DownloadListManifest(path, self->downDatas);
      }));
    // A failed list request may still carry a list. It is used at once while the retry waits, and
    // if the retry brings the same list, CompletPart ignores it.
    if (datas && datas->datas) CompletPart(path, datas);
  }
}

}  // namespace Corvale::Lumora

/*
 * Makes the promotion components known to the engine's type registry under fixed string names. One
 * call registers the video types first, then each component with the fields and methods reachable
 * by name. The strings are separate from the C++ identifiers, so renaming a class or member leaves
 * them as they are, while changing a string breaks data that uses it.
 */
#include "src/promotion/PromotionRegistration.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/VideoTypes.h"
#include "src/promotion/AdsAssetsLoader.h"
#include "src/promotion/AdsLink.h"
#include "src/promotion/AssetsDownloader.h"
#include "src/promotion/AssetsResources.h"
#include "src/promotion/PlayPauseButton.h"
#include "src/promotion/RemoveNoAds.h"
#include "src/promotion/ReturnHome.h"
#include "src/promotion/StampAds.h"
#include "src/promotion/VideoPlayerResources.h"
#include "src/promotion/VideoPlayerToRawImage.h"

namespace Corvale::Lumora {

void RegisterPromotionTypes() {
  engine::RegisterVideoTypes();
  auto& reg = engine::TypeRegistry::Instance();
  // Nothing of the downloader is authored.
  reg.Component<AssetsDownloader>("Corvale.Lumora.AssetsDownloader");
  // Only these members are exposed by name; anything else the loader holds is runtime state.
  reg.Component<AdsAssetsLoader>("Corvale.Lumora.AdsAssetsLoader")
      .Field("link", &AdsAssetsLoader::link)
      .Field("mainBundleName", &AdsAssetsLoader::mainBundleName)
      .Field("timbreName", &AdsAssetsLoader::timbreName)
      .Field("timbrePlace", &AdsAssetsLoader::timbrePlace);
  // No field is listed because mainFrame is handed over at run time by the loader.
  reg.Component<StampAds>("Corvale.Lumora.StampAds").Method("OnTouch", &StampAds::OnTouch);
  reg.Component<ReturnHome>("Corvale.Lumora.ReturnHome").Method("OnTouch", &ReturnHome::OnTouch);
  reg.Component<AdsLink>("Corvale.Lumora.AdsLink")
      .Field("urlGoogle", &AdsLink::urlGoogle)
      .Field("urlIOS", &AdsLink::urlIOS)
      .Field("urlAmazon", &AdsLink::urlAmazon)
      .Method("OnTouch", &AdsLink::OnTouch);
  reg.Component<AssetsResources>("Corvale.Lumora.AssetsResources")
      .Field("files", &AssetsResources::files)
      .Field("onReload", &AssetsResources::onReload)
      .Field("onLoad", &AssetsResources::onLoad);
  // Base ties this type to the AssetsResources registration made just before it, so only the
  // relation is stated here and vp and init stay unregistered.
  reg.Component<VideoPlayerResources>("Corvale.Lumora.VideoPlayerResources")
      .Base<AssetsResources>();
  // Of the panel's public members just the one setting is a field; the references and flags are
  // filled in by its own Init and Prepare.
  reg.Component<VideoPlayerToRawImage>("Corvale.Lumora.VideoPlayerToRawImage")
      .Field("shutOtherInstancesOnPlay", &VideoPlayerToRawImage::shutOtherInstancesOnPlay)
      .Method("ShowAndPlay", &VideoPlayerToRawImage::ShowAndPlay)
      .Method("Prepare", &VideoPlayerToRawImage::Prepare)
      .Method("Play", &VideoPlayerToRawImage::Play)
      .Method("Hide", &VideoPlayerToRawImage::Hide);
  reg.Component<PlayPauseButton>("Corvale.Lumora.PlayPauseButton")
      .Field("playButton", &PlayPauseButton::playButton)
      .Field("pauseButton", &PlayPauseButton::pauseButton)
      .Method("OnPause", &PlayPauseButton::OnPause)
      .Method("OnPlay", &PlayPauseButton::OnPlay);
  // This class lives in the Tessary namespace, and its registered name follows that.
  reg.Component<Tessary::RemoveNoAds>("Corvale.Tessary.RemoveNoAds");
}

}  // namespace Corvale::Lumora

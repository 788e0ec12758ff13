#include "src/promotion/AdvertContent.h"

#include <string_view>
#include <utility>

namespace Corvale::Lumora {
namespace {

constexpr std::string_view kComponents[] = {
    // Layout and UI pictures, texts, buttons.
    "RectTransform", "Canvas", "CanvasScaler", "RectMask2D", "VerticalLayoutGroup",
    "Corvale.Tools.VerticalLayoutExpand", "Image", "RawImage", "Text", "Button", "Slider",
    // A video panel.
    "VideoPlayer", "AudioSource",
    // The promotion module's own behaviours (never its loader or downloader).
    "Corvale.Lumora.StampAds", "Corvale.Lumora.ReturnHome", "Corvale.Lumora.AdsLink",
    "Corvale.Lumora.AssetsResources", "Corvale.Lumora.VideoPlayerResources",
    "Corvale.Lumora.VideoPlayerToRawImage", "Corvale.Lumora.PlayPauseButton",
    "Corvale.Tessary.RemoveNoAds"};

constexpr std::pair<std::string_view, std::string_view> kCalls[] = {
    {"Corvale.Lumora.AdsLink", "OnTouch"},
    {"Corvale.Lumora.ReturnHome", "OnTouch"},
    {"Corvale.Lumora.StampAds", "OnTouch"},
    {"Corvale.Lumora.VideoPlayerToRawImage", "ShowAndPlay"},
    {"Corvale.Lumora.VideoPlayerToRawImage", "Prepare"},
    {"Corvale.Lumora.VideoPlayerToRawImage", "Play"},
    {"Corvale.Lumora.VideoPlayerToRawImage", "Hide"},
    {"Corvale.Lumora.PlayPauseButton", "OnPause"},
    {"Corvale.Lumora.PlayPauseButton", "OnPlay"},
    {"VideoPlayer", "Play"},
    {"VideoPlayer", "Pause"},
};

}  // namespace

bool AdvertContent::AllowsComponent(const std::string& type) {
  for (auto t : kComponents)
    if (t == type) return true;
  return false;
}

bool AdvertContent::AllowsCall(const std::string& component, const std::string& method) {
  for (const auto& [c, m] : kCalls)
    if (m == method && (component.empty() || c == component)) return true;
  return false;
}

bool AdvertContent::AllowsField(const std::string& type, const std::string& field) {
  // A clip is the cell's own resource (VideoPlayerResources points the player
  // at it in the cache); a path in the bundle could name any file.
  return !(type == "VideoPlayer" && field == "url");
}

engine::AssetBundle::Rules AdvertContent::Rules(const std::filesystem::path& unpackInto,
                                                std::uint64_t unpackCap) {
  engine::AssetBundle::Rules r;
  r.unpackInto = unpackInto;
  r.unpackCap = unpackCap;
  r.allowComponent = &AllowsComponent;
  r.allowCall = &AllowsCall;
  r.allowField = &AllowsField;
  return r;
}

}  // namespace Corvale::Lumora

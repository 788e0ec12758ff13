#pragma once
// AdvertContent: what an advert bundle from the promotion server may hold, in
// one place. Its templates keep only the component types an advert needs
// (transforms, UI pictures and texts, buttons, layout, a video panel and the
// promotion module's own behaviours), and their UI events may call only the
// module's own operations (the store link, closing the frame, play and
// pause), and a video player names no file of its own. Anything else is left
// out by the bundle reader with one line naming the bundle, the object and the
// type, call or field: a bundle is data, it never reaches into the game (its
// album, its gate, its scenes, its files).
#include <filesystem>
#include <string>

#include "engine/bundle/AssetBundle.h"

namespace Corvale::Lumora {

class AdvertContent {
 public:
  static bool AllowsComponent(const std::string& type);
  /// component "" (not named by the call) is allowed when the method is.
  static bool AllowsCall(const std::string& component, const std::string& method);
  /// Every field but a video player's url (its clip comes from the cache).
  static bool AllowsField(const std::string& type, const std::string& field);
  /// The rules a bundle of adverts is read with, unpacked under unpackInto
  /// (which holds at most unpackCap bytes).
  static engine::AssetBundle::Rules Rules(const std::filesystem::path& unpackInto,
                                          std::uint64_t unpackCap);
};

}  // namespace Corvale::Lumora

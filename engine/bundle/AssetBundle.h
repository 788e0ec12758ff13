#pragma once
// AssetBundle: a set of authored assets shipped as one file, our own format on
// a zip archive (libzip):
//
//   bundle.json           {"format": "fablewick.bundle", "version": 1,
//                          "assets": ["main.prefab", "textures/logo.png", ...]}
//   assets/<asset name>   one entry per listed asset
//
// Asset kinds by name ending: ".prefab" an object template (a content-format
// object node), ".material.json" a material, ".png" a texture, ".wav" ".ogg"
// ".flac" a sound. Bundles are data only: nothing else is read, names must be
// safe content paths, and references inside a bundle's templates resolve
// among the bundle's own assets. Sizes are capped (kMaxEntries, kMaxAssetBytes,
// kMaxTotalBytes) so a hostile archive cannot fill memory or disk.
//
// A listed asset that is unsafe, of an unknown kind or missing is left out
// with one error line; an archive that cannot be read, or whose bundle.json is
// missing or malformed, is no bundle (null and one error line).
//
// Limits that hold for every bundle: its pictures together hold at most
// kMaxPixels pixels (read from each PNG's header before anything is decoded),
// a sound at most kMaxSoundSamples samples (from its header), a template at
// most kMaxTemplateObjects objects; what goes past is left out
// with one line. A caller's Rules may narrow what templates hold: only the
// component types and UI event calls it allows are kept (one line per left
// out component or call, naming the bundle, the object and the type or call).
//
// The assets are unpacked into a private folder (under Rules::unpackInto, or
// the temporary folder) read by a private asset database, removed with the
// bundle. Unpacking touches no engine state, so ReadAsync does it on a worker;
// the bundle itself is made, and its lines logged, on the main thread.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class AssetDatabase;
class GameObject;
class Template;
class Transform;

/// What a caller lets a bundle hold beyond the built-in limits.
struct AssetBundleRules {
  /// Where the bundle's own folder is made; empty: the temporary folder
  /// (also used when this one cannot be written).
  std::filesystem::path unpackInto;
  /// Bytes the folder unpackInto may hold with every bundle in it (0: no
  /// cap beyond kMaxTotalBytes); assets past it are left out.
  std::uint64_t unpackCap = 0;
  /// Component types (registered names) a template may hold; null: any.
  std::function<bool(const std::string& type)> allowComponent;
  /// UI event calls (the target's component type, "" when not named, and
  /// the method) a template may make; null: any.
  std::function<bool(const std::string& component, const std::string& method)> allowCall;
  /// Authored fields (of a component type) a template may set; null: any.
  std::function<bool(const std::string& type, const std::string& field)> allowField;
};

class AssetBundle {
 public:
  static constexpr std::size_t kMaxEntries = 512;
  static constexpr std::size_t kMaxAssetBytes = 16u * 1024u * 1024u;
  static constexpr std::size_t kMaxTotalBytes = 64u * 1024u * 1024u;
  static constexpr std::uint64_t kMaxPixels = 16u * 1024u * 1024u;
  static constexpr std::size_t kMaxTemplateObjects = 2000;
  /// Samples (all channels counted) a sound may declare: what it decodes to.
  static constexpr std::uint64_t kMaxSoundSamples = 8u * 1024u * 1024u;
  static constexpr const char* kFormat = "fablewick.bundle";
  static constexpr int kVersion = 1;

  using Rules = AssetBundleRules;

  /// Reads a bundle from its bytes; name is used in error lines. With why, a
  /// bundle that cannot be read at all is reported there instead of logged
  /// (for callers that report the failure in their own line).
  static std::shared_ptr<AssetBundle> LoadFromMemory(const std::vector<std::uint8_t>& bytes,
                                                     const std::string& name,
                                                     std::string* why = nullptr,
                                                     const Rules& rules = {});
  static std::shared_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& file);

  /// A bundle being read on a worker: Take it once isDone().
  class Pending {
   public:
    bool isDone() const;
    /// The bundle (its lines logged now), or null with why (see LoadFromMemory).
    std::shared_ptr<AssetBundle> Take(std::string* why = nullptr);
    struct State;
    std::shared_ptr<State> state;
  };
  /// Starts reading bytes on the bundle worker; bytes stay alive until it is done.
  static Pending ReadAsync(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                           const std::string& name, const Rules& rules = {});

  ~AssetBundle();
  AssetBundle(const AssetBundle&) = delete;
  AssetBundle& operator=(const AssetBundle&) = delete;

  const std::string& name() const { return name_; }
  /// The asset names in the bundle's order (those that were kept).
  const std::vector<std::string>& GetAllAssetNames() const { return names_; }
  bool Contains(const std::string& assetName) const;

  /// The asset as T (loaded once and shared); null with one error line when the
  /// bundle has no such asset, it is of another kind, or the bundle is unloaded.
  template <class T>
  std::shared_ptr<T> LoadAsset(const std::string& assetName) {
    return std::static_pointer_cast<T>(LoadAsset(assetName, typeid(T)));
  }
  std::shared_ptr<void> LoadAsset(const std::string& assetName, std::type_index type);

  /// A copy of the template assetName under parent, remembered so that
  /// Unload(true) destroys it; null with one error line.
  GameObject* Instantiate(const std::string& assetName, Transform* parent = nullptr);

  /// Frees the bundle's assets; with unloadAllLoadedObjects every object made
  /// by Instantiate that is still alive is destroyed too. Later loads fail.
  void Unload(bool unloadAllLoadedObjects);
  bool unloaded() const { return unloaded_; }
  /// Copies made by Instantiate that are still alive.
  std::vector<GameObject*> LoadedObjects() const;

 private:
  AssetBundle() = default;
  struct Unpacked;
  static void Unpack(const std::vector<std::uint8_t>& bytes, const std::string& name,
                     const Rules& rules, Unpacked& out);
  static std::shared_ptr<AssetBundle> Make(Unpacked&& u, std::string* why);

  std::string name_;
  std::vector<std::string> names_;
  std::filesystem::path folder_;
  std::unique_ptr<AssetDatabase> assets_;
  std::vector<Ref<GameObject>> copies_;
  bool unloaded_ = false;
};

}  // namespace engine

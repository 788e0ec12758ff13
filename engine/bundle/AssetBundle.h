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
// The assets are unpacked into a private temporary folder read by a private
// asset database, removed with the bundle. Main thread only.
#include <cstddef>
#include <cstdint>
#include <filesystem>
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

class AssetBundle {
 public:
  static constexpr std::size_t kMaxEntries = 512;
  static constexpr std::size_t kMaxAssetBytes = 16u * 1024u * 1024u;
  static constexpr std::size_t kMaxTotalBytes = 64u * 1024u * 1024u;
  static constexpr const char* kFormat = "fablewick.bundle";
  static constexpr int kVersion = 1;

  /// Reads a bundle from its bytes; name is used in error lines. With why, a
  /// bundle that cannot be read at all is reported there instead of logged
  /// (for callers that report the failure in their own line).
  static std::shared_ptr<AssetBundle> LoadFromMemory(const std::vector<std::uint8_t>& bytes,
                                                     const std::string& name,
                                                     std::string* why = nullptr);
  static std::shared_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& file);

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
  static std::shared_ptr<AssetBundle> Read(const std::vector<std::uint8_t>& bytes,
                                           const std::string& name, std::string* why);

  std::string name_;
  std::vector<std::string> names_;
  std::filesystem::path folder_;
  std::unique_ptr<AssetDatabase> assets_;
  std::vector<Ref<GameObject>> copies_;
  bool unloaded_ = false;
};

}  // namespace engine

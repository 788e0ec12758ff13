#pragma once
// AssetDatabase: assets referenced by content path ("sounds/pop.wav",
// "templates/Star.template.json"), loaded once per engine and shared. It is an
// engine module, so its cache and the template trees it owns end with the
// engine; World and the game add it at start (Current() adds it when missing).
//
// Subsystems add their asset types with RegisterLoader<T>(extensions, fn):
// a field of type std::shared_ptr<T> (or Resources::Load<T>) then loads
// through fn. A registered record type without a loader loads as a data asset:
// {"type": "<registered name>", "fields": {...}}. Templates and text assets
// are built in.
//
// Main thread only. Errors are one line each: a bad path or missing file is
// reported where it was referenced, a bad file inside the file itself.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/assets/ContentReader.h"
#include "engine/assets/Json.h"
#include "engine/assets/JsonValue.h"
#include "engine/core/Engine.h"

namespace engine {

class AssetDatabase;

/// What a loader gets: the asset's paths, a reader for error lines inside the file.
struct AssetSource {
  std::string contentPath;
  std::filesystem::path fullPath;
  ContentReader& reader;
  AssetDatabase& database;

  /// The file's bytes as text; false with an error line.
  bool ReadText(std::string& out) const;
  /// The file as JSON; nothing with an error line.
  std::optional<Json> ReadJson() const;
  /// The file as a document to read through views; false with an error line.
  bool ReadDocument(JsonDocument& out) const;
};

class AssetDatabase : public EngineModule {
 public:
  /// contentRoot empty: Application::contentPath(), read at each use.
  explicit AssetDatabase(std::filesystem::path contentRoot = {});
  ~AssetDatabase() override;

  /// The current engine's database, added to it when missing.
  static AssetDatabase& Current();

  /// Deepest chain of assets loading inside one another (a template in a
  /// template in ...); a deeper one is refused with one line.
  static constexpr std::size_t kMaxNesting = 32;

  /// The asset at a content path as T, loaded once and shared; null with one error
  /// line (at context's pointer when given) when it cannot be loaded.
  template <class T>
  std::shared_ptr<T> Load(const std::string& contentPath, ContentReader* context = nullptr) {
    return std::static_pointer_cast<T>(Load(contentPath, typeid(T), context));
  }
  std::shared_ptr<void> Load(const std::string& contentPath, std::type_index type,
                             ContentReader* context = nullptr);
  /// Whether the file exists (no error line).
  bool Exists(const std::string& contentPath) const;

  /// The content path an asset was loaded from, "" for other objects.
  std::string PathOf(const void* asset) const;
  /// The content path of a template whose root is o, "" otherwise.
  std::string TemplatePathOf(const Object* root) const;
  /// The content folder (Application::contentPath() unless one was given).
  std::filesystem::path root() const;
  /// Forgets every cached asset (held copies stay valid; templates' trees go).
  void Clear();
  /// Low memory: drops the cached assets nothing else holds, so they (and
  /// their GPU copies) are freed; a later Load reads them again. Templates
  /// stay: references to their roots do not hold them. Returns how many went.
  int UnloadUnused();

  // --- Loaders (process-wide) -----------------------------------------------
  template <class T>
  using Loader = std::function<std::shared_ptr<T>(const AssetSource&)>;
  /// Registers how T is loaded; extensions (".wav", ".template.json") say which
  /// files Resources::Load<T> may pick, in order of preference.
  template <class T>
  static void RegisterLoader(std::vector<std::string> extensions, Loader<T> load) {
    RegisterLoader(typeid(T), std::move(extensions),
                   [load = std::move(load)](const AssetSource& s) -> std::shared_ptr<void> {
                     return load(s);
                   });
  }
  static void RegisterLoader(std::type_index type, std::vector<std::string> extensions,
                             std::function<std::shared_ptr<void>(const AssetSource&)> load);
  /// The file name endings a type loads from ("" matches any; data assets: ".json").
  static std::vector<std::string> ExtensionsFor(std::type_index type);

 private:
  struct Key {
    std::string path;
    std::type_index type;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return std::hash<std::string>()(k.path) ^ (k.type.hash_code() * 31);
    }
  };

  std::shared_ptr<void> LoadDataAsset(const AssetSource& s, std::type_index type);

  std::filesystem::path root_;
  std::unordered_map<Key, std::shared_ptr<void>, KeyHash> cache_;
  std::unordered_map<const void*, std::string> paths_;
  std::unordered_map<const Object*, std::string> templateRoots_;
  std::vector<std::string> loading_;  // paths being loaded, for cycle detection
  int loadErrors_ = 0;                // lines reported inside finished loads
};

}  // namespace engine

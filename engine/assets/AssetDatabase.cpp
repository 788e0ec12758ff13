/*
 * Loads content files into shared assets, cached by path and type. Load checks the path, the cache
 * and the chain of loads in progress, then runs the loader registered for the type or, for a plain
 * record type known to TypeRegistry, LoadDataAsset. Loaders may call Load again for the assets
 * they refer to, so loading_ works as a stack. The detail functions at the end serve fields that
 * refer to assets by path.
 */
#include "engine/assets/AssetDatabase.h"

#include <algorithm>
#include <mutex>

#include "engine/assets/ContentFile.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/services/Application.h"

namespace engine {

namespace {

struct LoaderEntry {
  std::vector<std::string> extensions;
  std::function<std::shared_ptr<void>(const AssetSource&)> load;
};

// The mutex guards the entries, which all databases of the process share.
struct LoaderTable {
  std::mutex mutex;
  std::unordered_map<std::type_index, LoaderEntry> entries;
};

std::shared_ptr<Template> LoadTemplate(const AssetSource& s) {
  JsonDocument doc;
  if (!s.ReadDocument(doc)) return nullptr;
  s.reader.assets(&s.database);
  return Template::FromJson(doc.root(), s.contentPath, s.reader);
}

std::shared_ptr<TextAsset> LoadText(const AssetSource& s) {
  std::string text;
  if (!s.ReadText(text)) return nullptr;
  auto name = std::filesystem::path(s.contentPath).stem().string();
  return std::make_shared<TextAsset>(name, std::move(text));
}

// Built on first use and never destroyed, so loaders can be registered during static
// initialisation and looked up during shutdown.
LoaderTable& Loaders() {
  static LoaderTable* table = [] {
    auto* t = new LoaderTable;
    t->entries[typeid(Template)] = {{".template.json", ".json"}, [](const AssetSource& s) {
                                      return std::shared_ptr<void>(LoadTemplate(s));
                                    }};
    t->entries[typeid(TextAsset)] = {
        {".txt", ".json", ".csv", ".xml", ".bytes", ""},
        [](const AssetSource& s) { return std::shared_ptr<void>(LoadText(s)); }};
    return t;
  }();
  return *table;
}

// Copies the entry out so that the loader runs without the lock; a nested Load comes back here and
// would block on a mutex still held.
bool FindLoader(std::type_index type, LoaderEntry& out) {
  auto& t = Loaders();
  std::lock_guard lock(t.mutex);
  auto it = t.entries.find(type);
  if (it == t.entries.end()) return false;
  out = it->second;
  return true;
}

}  // namespace

// Reports the failure itself, so callers only need to return null.
bool AssetSource::ReadText(std::string& out) const {
  std::string why;
  if (ContentFile::ReadText(fullPath, out, why)) return true;
  reader.Error(why);
  return false;
}

bool AssetSource::ReadDocument(JsonDocument& out) const {
  std::string text, error;
  if (!ReadText(text)) return false;
  if (out.Parse(text, error)) return true;
  reader.Error(error);
  return false;
}

std::optional<Json> AssetSource::ReadJson() const {
  std::string text;
  if (!ReadText(text)) return std::nullopt;
  return ContentFile::Parse(text, reader);
}

AssetDatabase::AssetDatabase(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {}

// An empty root_ is looked up on each call, so a changed content path applies to the next load;
// assets already cached stay.
std::filesystem::path AssetDatabase::root() const {
  return root_.empty() ? std::filesystem::path(Application::contentPath()) : root_;
}

AssetDatabase::~AssetDatabase() = default;

AssetDatabase& AssetDatabase::Current() {
  Engine& e = Engine::Current();
  if (auto* db = e.GetModule<AssetDatabase>()) return *db;
  return e.AddModule<AssetDatabase>();
}

// Replaces an earlier loader for the type. The loader must return a pointer made from a shared_ptr
// of exactly that type, because users cast the void pointer back statically.
void AssetDatabase::RegisterLoader(std::type_index type, std::vector<std::string> extensions,
                                   std::function<std::shared_ptr<void>(const AssetSource&)> load) {
  auto& t = Loaders();
  std::lock_guard lock(t.mutex);
  t.entries[type] = {std::move(extensions), std::move(load)};
}

// Follows the same choice as Load: a registered loader first, then data records. An empty list
// means the type cannot be loaded, as with components.
std::vector<std::string> AssetDatabase::ExtensionsFor(std::type_index type) {
  LoaderEntry e;
  if (FindLoader(type, e)) return e.extensions;
  if (const TypeInfo* info = TypeRegistry::Instance().Find(type); info && !info->isComponent())
    return {".asset.json", ".json"};
  return {};
}

bool AssetDatabase::Exists(const std::string& contentPath) const {
  std::error_code ec;
  return ContentFile::IsSafePath(contentPath) &&
         std::filesystem::is_regular_file(root() / contentPath, ec);
}

std::shared_ptr<void> AssetDatabase::Load(const std::string& contentPath, std::type_index type,
                                          ContentReader* context) {
  ContentReader fallback(contentPath, "Asset load error");
  ContentReader& at = context ? *context : fallback;
  if (!ContentFile::IsSafePath(contentPath)) {
    at.Error("unsafe content path \"" + contentPath +
             "\" (expected a relative path inside content/)");
    return nullptr;
  }
  // The type is part of the key, so one .json file can be cached both as a Template and as a
  // TextAsset.
  Key key{contentPath, type};
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;

  // While a.json loads b.json, a request for a.json reports "a.json -> b.json -> a.json". Only the
  // path is compared, so asking for another type does not get round the check.
  if (std::find(loading_.begin(), loading_.end(), contentPath) != loading_.end()) {
    std::string chain;
    for (auto& p : loading_) chain += p + " -> ";
    at.Error("reference cycle: " + chain + contentPath);
    return nullptr;
  }
  if (loading_.size() >= kMaxNesting) {
    at.Error("assets nested deeper than " + std::to_string(kMaxNesting) + " levels: \"" +
             contentPath + "\" inside \"" + loading_.back() + "\" (first \"" + loading_.front() +
             "\")");
    return nullptr;
  }
  LoaderEntry loader;
  bool hasLoader = FindLoader(type, loader);
  const TypeInfo* record = hasLoader ? nullptr : TypeRegistry::Instance().Find(type);
  if (!hasLoader && (!record || record->isComponent())) {
    at.Error("no loader for assets of type " + detail::TypeDisplayName(type));
    return nullptr;
  }
  std::error_code ec;
  auto full = root() / contentPath;
  if (!std::filesystem::is_regular_file(full, ec)) {
    at.Error("no asset at \"" + contentPath + "\"");
    return nullptr;
  }

  ContentReader inner(contentPath, "Asset load error");
  inner.assets(this);
  AssetSource source{contentPath, full, inner, *this};
  loading_.push_back(contentPath);
  const int errorsBefore = loadErrors_;
  std::shared_ptr<void> asset;
  // An exception must not skip the pop_back below, or the path would stay in loading_ and later
  // loads of it would be reported as a cycle.
  try {
    asset = hasLoader ? loader.load(source) : LoadDataAsset(source, type);
  } catch (const std::exception& e) {
    inner.Error(std::string("loading failed: ") + e.what());
    asset = nullptr;
  }
  loading_.pop_back();
  // Errors add up across nested loads. If a nested asset is missing, its line is counted in this
  // inner reader, the total exceeds errorsBefore, and no general line follows.
  loadErrors_ += inner.errorCount();
  if (!asset) {
    // One line per failure: none more when this or a nested load said why.
    if (loadErrors_ == errorsBefore)
      at.Error("the asset \"" + contentPath + "\" could not be loaded");
    return nullptr;
  }
  // Only successes are cached, so a failed asset is tried again on the next request.
  cache_[key] = asset;
  paths_[asset.get()] = contentPath;
  if (type == std::type_index(typeid(Template)))
    if (GameObject* r = static_cast<Template*>(asset.get())->root())
      templateRoots_[r] = contentPath;
  return asset;
}

// Load has already checked that the type has a record, so info is not null. Unknown keys and bad
// fields are reported but still give an asset; only an unreadable document, a wrong type or a
// failed creation gives null.
std::shared_ptr<void> AssetDatabase::LoadDataAsset(const AssetSource& s, std::type_index type) {
  const TypeInfo* info = TypeRegistry::Instance().Find(type);
  auto doc = s.ReadJson();
  if (!doc) return nullptr;
  ContentReader& r = s.reader;
  if (!doc->is_object()) {
    r.Error("expected a data asset {\"type\": ..., \"fields\": {...}}, got " +
            std::string(ContentReader::Describe(*doc)));
    return nullptr;
  }
  auto t = doc->find("type");
  // The order matters: get would throw on a value that is not a string.
  if (t == doc->end() || !t->is_string() || t->get<std::string>() != info->name()) {
    r.ErrorAt("type", "expected \"" + info->name() + "\"");
    return nullptr;
  }
  for (auto it = doc->begin(); it != doc->end(); ++it)
    if (it.key() != "type" && it.key() != "fields") r.ErrorAt(it.key(), "unknown data asset key");
  auto value = info->CreateRecord();
  if (!value) {
    r.Error(info->name() + " cannot be created from content");
    return nullptr;
  }
  if (auto f = doc->find("fields"); f != doc->end()) {
    auto sc = r.Enter("fields");
    if (!f->is_object()) {
      r.Error(std::string("expected an object of fields, got ") + ContentReader::Describe(*f));
    } else {
      info->ReadFields(value.get(), *f, r);
    }
  }
  r.ResolveRefs();
  return value;
}

std::string AssetDatabase::PathOf(const void* asset) const {
  auto it = paths_.find(asset);
  return it == paths_.end() ? std::string() : it->second;
}

std::string AssetDatabase::TemplatePathOf(const Object* root) const {
  auto it = templateRoots_.find(root);
  return it == templateRoots_.end() ? std::string() : it->second;
}

int AssetDatabase::UnloadUnused() {
  int dropped = 0;
  for (auto it = cache_.begin(); it != cache_.end();) {
    // A count of 1 means only the cache holds the asset. Templates are kept whatever their count,
    // since TemplateRootForField hands out raw root pointers that the count does not see.
    if (it->second.use_count() == 1 && it->first.type != std::type_index(typeid(Template))) {
      // Erased while the pointer is still at hand; a leftover entry could name the wrong file once
      // the address is reused.
      paths_.erase(it->second.get());
      it = cache_.erase(it);
      ++dropped;
    } else {
      ++it;
    }
  }
  return dropped;
}

void AssetDatabase::Clear() {
  cache_.clear();
  paths_.clear();
  templateRoots_.clear();
}

namespace detail {

// Passes the field's reader as context, so a failure is reported where the reference stands.
std::shared_ptr<void> LoadAssetForField(ContentReader& r, const std::string& path,
                                        std::type_index t) {
  AssetDatabase* db = r.assets() ? r.assets() : &AssetDatabase::Current();
  return db->Load(path, t, &r);
}

Object* TemplateRootForField(ContentReader& r, const std::string& path) {
  auto t = std::static_pointer_cast<Template>(LoadAssetForField(r, path, typeid(Template)));
  if (t && !t->root()) r.Error("the template \"" + path + "\" has no objects left");
  return t ? t->root() : nullptr;
}

// Uses GetModule rather than Current, so asking for a path never adds a database to the engine.
std::string AssetPathOf(const void* asset) {
  if (!Engine::HasCurrent()) return {};
  auto* db = Engine::Current().GetModule<AssetDatabase>();
  return db ? db->PathOf(asset) : std::string();
}

std::string TemplatePathOf(const Object* root) {
  if (!Engine::HasCurrent()) return {};
  auto* db = Engine::Current().GetModule<AssetDatabase>();
  return db ? db->TemplatePathOf(root) : std::string();
}

}  // namespace detail
}  // namespace engine

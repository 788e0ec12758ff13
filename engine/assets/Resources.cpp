/*
 * Turns an extensionless resource name and a type into a content path, then loads that path
 * through the current AssetDatabase. Find does the search silently; Load adds the warning when it
 * comes back empty.
 */
#include "engine/assets/Resources.h"

#include <filesystem>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentFile.h"
#include "engine/assets/FieldCodec.h"
#include "engine/core/Debug.h"

namespace engine {

std::string Resources::Find(const std::string& name, std::type_index type) {
  if (!ContentFile::IsSafePath(name)) return {};
  AssetDatabase& db = AssetDatabase::Current();
  const std::string base = "resources/" + name;
  auto folder = (db.root() / base).parent_path();
  const std::string stem = std::filesystem::path(name).filename().string();
  std::error_code ec;
  // The order of the extensions is their priority: the first one with an existing file wins.
  for (const std::string& ext : AssetDatabase::ExtensionsFor(type)) {
    if (!ext.empty()) {
      if (db.Exists(base + ext)) return base + ext;
      continue;
    }
    // "" accepts any ending: the first file named stem.<anything>, in name order.
    std::vector<std::string> found;
    // The error code makes a missing folder an empty listing instead of an exception.
    for (auto& e : std::filesystem::directory_iterator(folder, ec)) {
      auto fn = e.path().filename().string();
      // The dot keeps longer names out: "version" matches version.txt but not version2.txt.
      if (e.is_regular_file(ec) && (fn == stem || fn.rfind(stem + ".", 0) == 0))
        found.push_back(fn);
    }
    if (!found.empty()) {
      // Directory order is unspecified, so sorting makes the choice repeatable: version.json comes
      // before version.txt.
      std::sort(found.begin(), found.end());
      auto dir = std::filesystem::path(base).parent_path().string();
      return (dir.empty() ? "" : dir + "/") + found.front();
    }
  }
  return {};
}

std::shared_ptr<void> Resources::Load(const std::string& name, std::type_index type) {
  std::string path = Find(name, type);
  if (path.empty()) {
    Debug::LogWarning("Resources: no resource \"" + name + "\" of type " +
                      detail::TypeDisplayName(type));
    return nullptr;
  }
  return AssetDatabase::Current().Load(path, type);
}

}  // namespace engine

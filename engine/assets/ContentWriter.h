#pragma once
// ContentWriter: the state of writing objects back to content JSON. It names
// the objects that references point at (ids are given on demand and written
// onto the objects afterwards) and turns assets back into content paths.
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

#include "engine/assets/Json.h"

namespace engine {

class Object;
class GameObject;
class AssetDatabase;

class ContentWriter {
 public:
  ContentWriter();

  /// Objects inside this set may be referenced by id; set by the scene writer.
  void AddWritten(const Object* o) { written_.insert(o); }
  bool IsWritten(const Object* o) const { return written_.count(o) != 0; }

  /// `{"ref": id}` or `{"ref": id, "component": type}` for a target in the written
  /// set, a template's content path for a template root, else null (with a warning).
  Json RefTo(const Object* target);
  /// The id given to o, or "" when nothing referenced it.
  std::string IdOf(const Object* o) const;

  /// The content path an asset was loaded from, or null (with a warning).
  Json AssetPath(const void* asset);

  AssetDatabase* assets() const { return assets_; }
  void assets(AssetDatabase* a) { assets_ = a; }

 private:
  std::string Name(const Object* o);

  std::unordered_set<const Object*> written_;
  std::unordered_map<const Object*, std::string> ids_;
  int next_ = 1;
  AssetDatabase* assets_ = nullptr;
};

}  // namespace engine

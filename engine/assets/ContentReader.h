#pragma once
// ContentReader: the state of reading one content file. It tracks the JSON
// pointer of the value being read, so every error line names the file, the
// place and what was expected ("file#/objects/0/components/1/fields/speed:
// expected a number, got a string"), counts errors, keeps the file's object
// ids and the references waiting for them.
//
// References may point forward, so Ref fields are resolved in ResolveRefs(),
// after the whole file is built; work that needs resolved references (setters
// of properties) runs right after that, in the order it was queued.
//
// Used on the main thread only (a reader creates and binds scene objects).
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/Json.h"
#include "engine/assets/JsonValue.h"

namespace engine {

class Object;
class GameObject;
class AssetDatabase;

class ContentReader {
 public:
  explicit ContentReader(std::string file, std::string errorPrefix = "Content error");
  ~ContentReader();
  ContentReader(const ContentReader&) = delete;
  ContentReader& operator=(const ContentReader&) = delete;

  const std::string& file() const { return file_; }

  /// While alive, the pointer has one more token. Use as `auto s = reader.Enter("fields");`.
  class Scope {
   public:
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    friend class ContentReader;
    explicit Scope(ContentReader& r) : reader_(r) {}
    ContentReader& reader_;
  };
  [[nodiscard]] Scope Enter(std::string_view key);
  [[nodiscard]] Scope Enter(std::size_t index);
  /// The JSON pointer of the current value, e.g. "/objects/0/name" ("" at the root).
  std::string Pointer() const;

  /// Logs one error line "prefix: file#pointer: what".
  void Error(std::string_view what);
  /// Same, for a place below the current one.
  void ErrorAt(std::string_view key, std::string_view what);
  /// Same, at a pointer noted earlier (for work done after references resolve).
  void ErrorAtPointer(const std::string& pointer, std::string_view what);
  int errorCount() const { return errors_; }
  /// "a number", "a string", ... for "expected X, got Y" lines.
  static const char* Describe(const JsonValue& value);

  // --- Object ids of this file ---------------------------------------------
  /// Registers an authored id; a duplicate is an error and keeps the first.
  void DefineId(const std::string& id, Object* object);
  Object* FindId(const std::string& id) const;

  // --- Deferred work --------------------------------------------------------
  /// Queues resolve(target or null) for after the file is built. A missing id
  /// is reported (at the pointer current now) and resolve gets null.
  void DeferRef(std::string id, std::function<void(Object*, ContentReader&)> resolve);
  /// Queues fn for after every reference is resolved.
  void AfterRefs(std::function<void()> fn);
  /// Resolves the queued references, then runs the queued work. Idempotent.
  void ResolveRefs();

  /// Where asset references are loaded from (the current engine's by default).
  AssetDatabase* assets() const { return assets_; }
  void assets(AssetDatabase* a) { assets_ = a; }

 private:
  struct PendingRef {
    std::string id;
    std::string pointer;
    std::function<void(Object*, ContentReader&)> resolve;
  };

  std::string file_;
  std::string prefix_;
  // The current pointer, and where each token of it starts (one buffer: no
  // string per token).
  std::string pointer_;
  std::vector<std::size_t> starts_;
  int errors_ = 0;
  std::unordered_map<std::string, Object*> ids_;
  std::vector<PendingRef> refs_;
  std::vector<std::function<void()>> after_;
  AssetDatabase* assets_ = nullptr;
  // While resolving, Error() reports at the reference's own pointer.
  const std::string* overridePointer_ = nullptr;
};

}  // namespace engine

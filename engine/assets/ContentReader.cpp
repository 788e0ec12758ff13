/*
 * Keeps the current JSON pointer as one growing string: Enter appends a token and the Scope it
 * returns cuts it off again. Error prints that pointer unless an override is set, which is how
 * ResolveRefs reports at the place where a reference was read. Ids must be defined before
 * ResolveRefs looks them up, and the functions queued with AfterRefs run last.
 */
#include "engine/assets/ContentReader.h"

#include <cstring>
#include <exception>

#include "engine/core/Debug.h"

namespace engine {

ContentReader::ContentReader(std::string file, std::string errorPrefix)
    : file_(std::move(file)), prefix_(std::move(errorPrefix)) {}

ContentReader::~ContentReader() = default;

ContentReader::Scope::~Scope() {
  // Cutting back to the recorded start works for escaped and plain tokens alike. Just the newest
  // entry is dropped, so scopes must end in reverse order of entry.
  reader_.pointer_.resize(reader_.starts_.back());
  reader_.starts_.pop_back();
}

ContentReader::Scope ContentReader::Enter(std::string_view key) {
  const std::size_t at = pointer_.size();
  starts_.push_back(at);
  bool plain = true;
  for (char c : key) plain = plain && c != '~' && c != '/';
  // A key without '~' or '/' is copied in one block: "speed" entered at length 10 grows the string
  // to 16.
  if (plain) {
    pointer_.resize(at + 1 + key.size());
    char* p = pointer_.data() + at;
    *p = '/';
    std::memcpy(p + 1, key.data(), key.size());
    return Scope(*this);
  }
  // JSON pointer escaping: '~' is "~0", '/' is "~1".
  pointer_ += '/';
  for (char c : key) {
    if (c == '~') {
      pointer_ += "~0";
    } else if (c == '/') {
      pointer_ += "~1";
    } else {
      pointer_ += c;
    }
  }
  return Scope(*this);
}

ContentReader::Scope ContentReader::Enter(std::size_t index) {
  starts_.push_back(pointer_.size());
  char digits[24];
  char* end = digits + sizeof digits;
  char* p = end;
  // Digits are filled from the end backwards: 120 stores '0', '2', '1' and reads "120". The body
  // runs once even for index 0, giving "0".
  do {
    *--p = static_cast<char>('0' + index % 10);
    index /= 10;
  } while (index);
  pointer_ += '/';
  pointer_.append(p, end);
  return Scope(*this);
}

std::string ContentReader::Pointer() const {
  // While an override is set, scopes entered in the meantime do not show in error lines.
  return overridePointer_ ? *overridePointer_ : pointer_;
}

void ContentReader::Error(std::string_view what) {
  ++errors_;
  std::string line = prefix_;
  line += ": ";
  line += file_;
  line += '#';
  line += Pointer();
  line += ": ";
  line += what;
  Debug::LogError(line);
}

void ContentReader::ErrorAt(std::string_view key, std::string_view what) {
  auto s = Enter(key);
  Error(what);
}

void ContentReader::ErrorAtPointer(const std::string& pointer, std::string_view what) {
  // The previous override is put back, not cleared, so a resolve callback can call this too.
  const std::string* saved = overridePointer_;
  overridePointer_ = &pointer;
  Error(what);
  overridePointer_ = saved;
}

const char* ContentReader::Describe(const JsonValue& v) {
  switch (v.type()) {
    case JsonValue::Type::Null:
      return "null";
    case JsonValue::Type::Bool:
      return "a boolean";
    case JsonValue::Type::Int:
    case JsonValue::Type::Uint:
    case JsonValue::Type::Double:
      return "a number";
    case JsonValue::Type::String:
      return "a string";
    case JsonValue::Type::Array:
      return "a list";
    case JsonValue::Type::Object:
      return "an object";
  }
  return "something else";
}

void ContentReader::DefineId(const std::string& id, Object* object) {
  auto [it, added] = ids_.emplace(id, object);
  if (!added) Error("duplicate id \"" + id + "\" (the first one is kept)");
}

Object* ContentReader::FindId(const std::string& id) const {
  auto it = ids_.find(id);
  return it == ids_.end() ? nullptr : it->second;
}

void ContentReader::DeferRef(std::string id, std::function<void(Object*, ContentReader&)> resolve) {
  // The pointer is copied now, because the scopes that built it may have ended when the reference
  // is resolved.
  refs_.push_back({std::move(id), Pointer(), std::move(resolve)});
}

void ContentReader::AfterRefs(std::function<void()> fn) {
  after_.push_back(std::move(fn));
}

void ContentReader::ResolveRefs() {
  // Resolving may queue nothing new, but take the lists first so a second call is a no-op.
  auto refs = std::move(refs_);
  refs_.clear();
  for (auto& p : refs) {
    // This points into the local list, so it stays valid if a callback queues more references.
    overridePointer_ = &p.pointer;
    Object* o = FindId(p.id);
    if (!o) Error("no object with id \"" + p.id + "\" in this file");
    p.resolve(o, *this);
    overridePointer_ = nullptr;
  }
  auto after = std::move(after_);
  after_.clear();
  for (auto& fn : after) {
    // A throwing function costs one error line and the remaining ones still run.
    try {
      fn();
    } catch (const std::exception& e) {
      Error(std::string("a property setter failed: ") + e.what());
    }
  }
}

}  // namespace engine

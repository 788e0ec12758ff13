#include "engine/assets/ContentReader.h"

#include <exception>

#include "engine/core/Debug.h"

namespace engine {

ContentReader::ContentReader(std::string file, std::string errorPrefix)
    : file_(std::move(file)), prefix_(std::move(errorPrefix)) {}

ContentReader::~ContentReader() = default;

ContentReader::Scope::~Scope() {
  reader_.path_.pop_back();
}

ContentReader::Scope ContentReader::Enter(std::string_view key) {
  if (key.find_first_of("~/") == std::string_view::npos) {
    path_.emplace_back(key);
    return Scope(*this);
  }
  // JSON pointer escaping: '~' is "~0", '/' is "~1".
  std::string token;
  for (char c : key) {
    if (c == '~') {
      token += "~0";
    } else if (c == '/') {
      token += "~1";
    } else {
      token += c;
    }
  }
  path_.push_back(std::move(token));
  return Scope(*this);
}

ContentReader::Scope ContentReader::Enter(std::size_t index) {
  path_.push_back(std::to_string(index));
  return Scope(*this);
}

std::string ContentReader::Pointer() const {
  if (overridePointer_) return *overridePointer_;
  std::size_t n = 0;
  for (auto& t : path_) n += t.size() + 1;
  std::string p;
  p.reserve(n);
  for (auto& t : path_) {
    p += '/';
    p += t;
  }
  return p;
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
  const std::string* saved = overridePointer_;
  overridePointer_ = &pointer;
  Error(what);
  overridePointer_ = saved;
}

const char* ContentReader::Describe(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "a list";
    case Json::value_t::object:
      return "an object";
    default:
      return "something else";
  }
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
    overridePointer_ = &p.pointer;
    Object* o = FindId(p.id);
    if (!o) Error("no object with id \"" + p.id + "\" in this file");
    p.resolve(o, *this);
    overridePointer_ = nullptr;
  }
  auto after = std::move(after_);
  after_.clear();
  for (auto& fn : after) {
    try {
      fn();
    } catch (const std::exception& e) {
      Error(std::string("a property setter failed: ") + e.what());
    }
  }
}

}  // namespace engine

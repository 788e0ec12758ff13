/*
 * Looks up, reads, writes, copies and calls the registered members of an object through an untyped
 * self pointer. A TypeInfo holds only its own class's members, so these functions walk the base_
 * chain from the derived type upwards. Whenever a walk that touches the object moves to a base,
 * the self pointer must go through toBase_ as well, because a base subobject can lie at another
 * address.
 */
#include "engine/assets/TypeInfo.h"

#include <exception>

#include "engine/assets/ContentReader.h"
#include "engine/assets/ContentWriter.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"

namespace engine {

const long long* EnumInfo::Find(std::string_view valueName) const {
  for (auto& [n, v] : values)
    if (n == valueName) return &v;
  return nullptr;
}

// Names may share a value; the one declared first is returned. With A = 1 and B = 1, NameOf(1)
// gives "A".
const std::string* EnumInfo::NameOf(long long value) const {
  for (auto& [n, v] : values)
    if (v == value) return &n;
  return nullptr;
}

std::string EnumInfo::Names() const {
  std::string out;
  for (auto& [n, v] : values) {
    if (!out.empty()) out += ", ";
    out += n;
  }
  return out;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
  for (const TypeInfo* t = this; t; t = t->base_)
    for (auto& f : t->fields_)
      if (f.name == name) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
  for (const TypeInfo* t = this; t; t = t->base_)
    for (auto& m : t->methods_)
      if (m.name == name) return &m;
  return nullptr;
}

// The chain is gathered derived first and then read backwards. For a base with fields a and b and
// a derived type with b and c, the result is the base's a, then the derived b and c:
// FindField("b") gives the derived field, so the base's b fails the address test.
std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = this; t; t = t->base_) chain.push_back(t);
  std::vector<const FieldInfo*> out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (auto& f : (*it)->fields_)
      if (FindField(f.name) == &f) out.push_back(&f);  // hidden base fields are skipped
  return out;
}

void TypeInfo::ReadFields(void* self, JsonValue object, ContentReader& reader) const {
  for (const auto& member : object.items()) {
    const std::string_view key = member.key();
    auto scope = reader.Enter(key);
    void* s = self;
    const FieldInfo* field = nullptr;
    for (const TypeInfo* t = this; t && !field; t = t->base_) {
      for (auto& f : t->fields_)
        if (f.name == key) {
          field = &f;
          break;
        }
      // Adjust only while the field is still unfound, so that s ends up pointing at the class that
      // declares it. Each member starts again from self.
      if (!field && t->base_) s = t->toBase_(s);
    }
    if (!field) {
      reader.Error("unknown field of " + name_);
      continue;
    }
    field->read(s, member.value(), reader);
  }
}

Json TypeInfo::WriteFields(const void* self, ContentWriter& writer) const {
  Json out = Json::object();
  // Base fields first; a derived field of the same name wins.
  std::vector<std::pair<const TypeInfo*, const void*>> chain;
  const void* s = self;
  for (const TypeInfo* t = this; t; t = t->base_) {
    chain.emplace_back(t, s);
    if (t->base_) s = t->toBase_(const_cast<void*>(s));
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (auto& f : it->first->fields_) out[f.name] = f.write(it->second, writer);
  return out;
}

// Unlike AllFields, this also copies base fields hidden by a derived one, since both exist in the
// object. Only std::exception is caught; anything else thrown by an accessor leaves the function
// and ends the copy.
void TypeInfo::CopyFields(const void* src, void* dst) const {
  const void* s = src;
  void* d = dst;
  for (const TypeInfo* t = this; t; t = t->base_) {
    for (auto& f : t->fields_) {
      // A property whose accessors fail is reported and skipped; the rest is copied.
      try {
        f.copy(s, d);
      } catch (const std::exception& e) {
        Debug::LogError("Can't resolve property : " + f.name + " of " + name_);
      }
    }
    if (t->base_) {
      s = t->toBase_(const_cast<void*>(s));
      d = t->toBase_(d);
    }
  }
}

bool TypeInfo::Invoke(void* self, std::string_view method, const CallArgument& arg) const {
  void* s = self;
  for (const TypeInfo* t = this; t; t = t->base_) {
    for (auto& m : t->methods_) {
      // The first method with this name decides: if its argument does not fit, the call fails
      // without trying a base method of the same name.
      if (m.name != method) continue;
      // An int widens to a float parameter, so 3 arrives as 3.0f. The reverse is refused below, as
      // it would drop the fraction.
      if (m.argument == CallArgument::Kind::Float && arg.kind == CallArgument::Kind::Int) {
        m.invoke(s, CallArgument::Float(static_cast<float>(arg.intValue)));
        return true;
      }
      if (m.argument != arg.kind) {
        Debug::LogError(name_ + "." + std::string(method) + " takes " +
                        CallArgument::KindName(m.argument) + ", not " +
                        CallArgument::KindName(arg.kind));
        return false;
      }
      m.invoke(s, arg);
      return true;
    }
    if (t->base_) s = t->toBase_(s);
  }
  Debug::LogError(name_ + " has no method " + std::string(method));
  return false;
}

std::unique_ptr<Component> TypeInfo::CreateComponent() const {
  return createComponent_ ? createComponent_() : nullptr;
}

// The phrases carry their article because Invoke puts them straight into its error line, as in
// "takes an int, not a float".
const char* CallArgument::KindName(Kind k) {
  switch (k) {
    case Kind::None:
      return "no argument";
    case Kind::Int:
      return "an int";
    case Kind::Float:
      return "a float";
    case Kind::Bool:
      return "a bool";
    case Kind::String:
      return "a string";
    case Kind::Object:
      return "an object";
  }
  return "?";
}

}  // namespace engine

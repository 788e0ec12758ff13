/*
 * Keeps the process-wide tables of registered types and enumerations and offers component
 * operations by name on top of them. Definitions are owned by types_ and enums_, while the maps
 * only point into them, so lookups hand out plain pointers that survive later registrations.
 * Operations on a live component first pick its description with FindFor, then turn the component
 * into that type's self pointer with Self, and leave the work to TypeInfo. The mutex guards the
 * tables, not the use of a definition after it has been returned.
 */
#include "engine/assets/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/assets/ContentReader.h"
#include "engine/assets/ContentWriter.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry registry;
  return registry;
}

// Finds the entry to reuse by name first, then by class, and makes a new one only when both fail.
// The returned definition is blank apart from name, class and kind; the caller fills in the rest
// after the lock is released.
TypeInfo& TypeRegistry::Define(std::string name, std::type_index type, TypeInfo::Kind kind) {
  std::lock_guard lock(mutex_);
  TypeInfo* info = nullptr;
  if (auto it = byName_.find(name); it != byName_.end()) {
    info = it->second;
    if (info->type_ != type) {
      Debug::LogWarning("TypeRegistry: " + name + " is registered again for another class");
      // The entry is about to describe the new class, so a lookup by the old class must no longer
      // reach it.
      byType_.erase(info->type_);
    }
  } else if (auto t = byType_.find(type); t != byType_.end()) {
    // The same class under a new name: the old name goes.
    info = t->second;
    byName_.erase(info->name_);
  }
  if (!info) {
    types_.push_back(std::make_unique<TypeInfo>());
    info = types_.back().get();
  }
  // Re-registration starts from a clean definition, in place so pointers stay valid.
  info->name_ = name;
  info->type_ = type;
  info->kind_ = kind;
  info->base_ = nullptr;
  info->toBase_ = nullptr;
  info->fields_.clear();
  info->methods_.clear();
  info->createComponent_ = nullptr;
  info->ops_ = nullptr;
  info->asSelf_ = nullptr;
  info->createRecord_ = nullptr;
  byName_[name] = info;
  byType_[type] = info;
  return *info;
}

void TypeRegistry::DefineEnum(EnumInfo info) {
  std::lock_guard lock(mutex_);
  if (auto it = enumsByType_.find(info.type); it != enumsByType_.end()) {
    *it->second = std::move(info);
    return;
  }
  enums_.push_back(std::make_unique<EnumInfo>(std::move(info)));
  // The key is read from the stored copy because info has already been moved from.
  enumsByType_[enums_.back()->type] = enums_.back().get();
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  std::lock_guard lock(mutex_);
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  std::lock_guard lock(mutex_);
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::FindFor(const engine::Component& c) const {
  // Find takes the mutex itself, so this exact lookup is done before the lock below.
  if (const TypeInfo* exact = Find(std::type_index(typeid(c)))) return exact;
  // An unregistered subclass is described by its nearest registered base.
  std::lock_guard lock(mutex_);
  const TypeInfo* best = nullptr;
  for (auto& t : types_) {
    if (!t->isComponent() || !t->IsInstance(c)) continue;
    // The most derived candidate: one whose instances include no other candidate.
    bool deeper = false;
    // A candidate replaces best only when best is among its bases. With Base and Derived
    // registered and an instance of an unregistered subclass of Derived, Base is taken first and
    // Derived then replaces it; in the other order Derived stays, since Base does not have it as a
    // base. Of two candidates not linked through base_, the one registered first stays.
    for (const TypeInfo* b = t->base_; b; b = b->base_)
      if (b == best) deeper = true;
    if (!best || deeper) best = t.get();
  }
  return best;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
  std::lock_guard lock(mutex_);
  auto it = enumsByType_.find(type);
  return it == enumsByType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::AllTypes() const {
  std::lock_guard lock(mutex_);
  std::vector<const TypeInfo*> out;
  for (auto& t : types_) out.push_back(t.get());
  return out;
}

std::unique_ptr<engine::Component> TypeRegistry::CreateComponent(std::string_view name) const {
  const TypeInfo* t = Find(name);
  if (!t || !t->isComponent()) {
    Debug::LogError("TypeRegistry: no component type named " + std::string(name));
    return nullptr;
  }
  auto c = t->CreateComponent();
  if (!c) Debug::LogError("TypeRegistry: " + std::string(name) + " cannot be created from content");
  return c;
}

// Wraps the value in a one-member object so that it passes through the same ReadFields path as
// file content. With a caller's reader, references are left for the caller to resolve, so the
// result covers only errors from the read itself; with the local reader they are resolved here and
// count too.
bool TypeRegistry::SetField(engine::Component& c, std::string_view field, const Json& value,
                            ContentReader* reader) const {
  const TypeInfo* t = FindFor(c);
  std::string where = c.gameObject() ? c.gameObject()->name() : c.name();
  if (!t) {
    Debug::LogError("SetField: the component on '" + where + "' is not a registered type");
    return false;
  }
  ContentReader local(where, "SetField");
  ContentReader& r = reader ? *reader : local;
  // A caller's reader may already hold errors, so only the difference counts: 2 before and 2 after
  // is success, 2 before and 3 after is failure.
  int before = r.errorCount();
  Json object = Json::object();
  object[std::string(field)] = value;
  t->ReadFields(t->Self(c), object, r);
  if (!reader) r.ResolveRefs();
  return r.errorCount() == before;
}

Json TypeRegistry::GetField(const engine::Component& c, std::string_view field) const {
  const TypeInfo* t = FindFor(c);
  const FieldInfo* f = t ? t->FindField(field) : nullptr;
  if (!f) {
    Debug::LogError("GetField: " + (t ? t->name() : std::string("an unregistered component")) +
                    " has no field " + std::string(field));
    return Json();
  }
  // Walk to the declaring type to adjust the self pointer.
  const void* s = t->Self(c);
  // Fields are matched by address, not name, so a hidden base field of the same name cannot stop
  // the walk early. f came from this same chain, so the loop always reaches its owner.
  for (const TypeInfo* x = t; x; x = x->base()) {
    bool own = false;
    for (auto& of : x->ownFields()) own = own || &of == f;
    if (own) break;
    s = x->toBase_(const_cast<void*>(s));
  }
  ContentWriter w;
  return f->write(s, w);
}

bool TypeRegistry::CopyFields(const engine::Component& src, engine::Component& dst) const {
  const TypeInfo* ts = FindFor(src);
  const TypeInfo* td = FindFor(dst);
  // Equal descriptions are not enough: two different unregistered subclasses of one registered
  // base share a TypeInfo, yet typeid tells them apart and the copy is refused.
  if (!ts || !td || ts != td || typeid(src) != typeid(dst)) {
    Debug::LogError(std::string("GetCopyOf: cannot copy ") +
                    (ts ? ts->name() : detail::TypeDisplayName(typeid(src))) + " into " +
                    (td ? td->name() : detail::TypeDisplayName(typeid(dst))) +
                    ": the types differ");
    return false;
  }
  ts->CopyFields(ts->Self(src), ts->Self(dst));
  // The enabled flag is copied separately, after the fields, so dst already has its new values
  // when it is switched. The static_cast holds because both objects have the same dynamic class.
  // True is returned even if single fields failed and were logged.
  if (auto* bs = dynamic_cast<const Behaviour*>(&src))
    static_cast<Behaviour&>(dst).enabled(bs->enabled());
  return true;
}

// Null covers both an unregistered component and a missing method, and nothing is logged, so this
// suits a silent check before Invoke.
const MethodInfo* TypeRegistry::FindMethod(const engine::Component& c,
                                           std::string_view method) const {
  const TypeInfo* t = FindFor(c);
  return t ? t->FindMethod(method) : nullptr;
}

bool TypeRegistry::Invoke(engine::Component& target, std::string_view method,
                          const CallArgument& arg) const {
  const TypeInfo* t = FindFor(target);
  if (!t) {
    Debug::LogError("Invoke " + std::string(method) + ": the target is not a registered type");
    return false;
  }
  return t->Invoke(t->Self(target), method, arg);
}

namespace detail {

const TypeInfo* FindRegisteredType(std::type_index t) {
  return TypeRegistry::Instance().Find(t);
}

const EnumInfo* FindRegisteredEnum(std::type_index t) {
  return TypeRegistry::Instance().FindEnum(t);
}

std::string TypeDisplayName(std::type_index t) {
  if (const TypeInfo* info = TypeRegistry::Instance().Find(t)) return info->name();
  int status = 0;
  // On success this returns a malloc'd buffer, hence the free below, which also accepts null.
  // "N6engine9TransformE" becomes "engine::Transform"; if demangling fails, the raw name is used.
  char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && d ? d : t.name();
  std::free(d);
  return out;
}

Object* ArgumentObject(const CallArgument& a) {
  return a.objectValue.get();
}

// Accepts either an object or one of its components, and gives null for other kinds such as
// assets. A null o also gives null, since dynamic_cast passes null through.
GameObject* AsGameObject(Object* o) {
  if (auto* go = dynamic_cast<GameObject*>(o)) return go;
  if (auto* c = dynamic_cast<engine::Component*>(o)) return c->gameObject();
  return nullptr;
}

}  // namespace detail
}  // namespace engine

#pragma once
// What the type registry knows of one registered type: its authored fields,
// its callable methods and how to make one. Enumerations have their own small
// table of names. Built by TypeBuilder; read by the loader, the writer,
// Instantiate/GetCopyOf and UIEvent.
//
// Field and method functions take `self`, a pointer to the registered class
// (for a base's fields the registry adjusts it with the base cast).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/assets/CallArgument.h"
#include "engine/assets/Json.h"
#include "engine/assets/JsonValue.h"

namespace engine {

class Component;
class ContentReader;
class ContentWriter;
struct ComponentOps;

struct FieldInfo {
  std::string name;
  std::type_index valueType = typeid(void);
  /// Reads value into self's field; errors are reported on the reader, the field keeps
  /// what it had (or what could be read) on failure.
  std::function<void(void* self, JsonValue value, ContentReader& reader)> read;
  std::function<Json(const void* self, ContentWriter& writer)> write;
  /// Assigns the field of dst from src (same class).
  std::function<void(const void* src, void* dst)> copy;
};

struct MethodInfo {
  std::string name;
  CallArgument::Kind argument = CallArgument::Kind::None;
  /// For an object argument: the parameter's class (an asset argument loads as it).
  std::type_index objectType = typeid(void);
  /// Calls the method; the argument is converted to the parameter type first.
  /// Throws whatever the method throws.
  std::function<void(void* self, const CallArgument& arg)> invoke;
};

struct EnumInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::vector<std::pair<std::string, long long>> values;

  const long long* Find(std::string_view valueName) const;
  const std::string* NameOf(long long value) const;
  std::string Names() const;  // "A, B, C" for error lines
};

class TypeInfo {
 public:
  enum class Kind { Component, Record };

  const std::string& name() const { return name_; }
  std::type_index type() const { return type_; }
  Kind kind() const { return kind_; }
  bool isComponent() const { return kind_ == Kind::Component; }
  /// The registered base whose fields and methods this type inherits, or null.
  const TypeInfo* base() const { return base_; }

  /// Own fields first declared first, then the base's (a derived field hides a base one).
  const FieldInfo* FindField(std::string_view name) const;
  const MethodInfo* FindMethod(std::string_view name) const;
  /// Every field, base fields first, in declaration order.
  std::vector<const FieldInfo*> AllFields() const;
  const std::vector<FieldInfo>& ownFields() const { return fields_; }
  const std::vector<MethodInfo>& ownMethods() const { return methods_; }

  /// Reads the members of a JSON object into self's fields: unknown or bad fields
  /// give one error line each and the rest are read.
  void ReadFields(void* self, JsonValue object, ContentReader& reader) const;
  Json WriteFields(const void* self, ContentWriter& writer) const;
  /// Assigns every registered field of dst from src (both of this type). A field
  /// whose copy throws logs "Can't resolve property : <field> of <type>" and the rest go on.
  void CopyFields(const void* src, void* dst) const;
  /// Calls a method by name; false (and an error line) when there is none or the
  /// argument does not fit. Exceptions from the method propagate.
  bool Invoke(void* self, std::string_view method, const CallArgument& arg) const;

  // Components only.
  std::unique_ptr<Component> CreateComponent() const;
  const ComponentOps* ops() const { return ops_; }
  /// self pointer of a component of this type (or derived), null when it is not one.
  void* Self(Component& c) const { return asSelf_ ? asSelf_(c) : nullptr; }
  const void* Self(const Component& c) const {
    return asSelf_ ? asSelf_(const_cast<Component&>(c)) : nullptr;
  }
  bool IsInstance(const Component& c) const { return Self(c) != nullptr; }

  // Records only: a new default value, owned by the caller.
  std::shared_ptr<void> CreateRecord() const { return createRecord_ ? createRecord_() : nullptr; }

 private:
  template <class T>
  friend class TypeBuilder;
  friend class TypeRegistry;
  std::string name_;
  std::type_index type_ = typeid(void);
  Kind kind_ = Kind::Record;
  const TypeInfo* base_ = nullptr;
  void* (*toBase_)(void*) = nullptr;
  std::vector<FieldInfo> fields_;
  std::vector<MethodInfo> methods_;
  std::unique_ptr<Component> (*createComponent_)() = nullptr;
  const ComponentOps* ops_ = nullptr;
  void* (*asSelf_)(Component&) = nullptr;
  std::shared_ptr<void> (*createRecord_)() = nullptr;
};

}  // namespace engine

#pragma once
// JsonValue: a read-only view of one value of a content document, for the
// loader and the field codecs. It sees either an engine::Json value or a value
// of a JsonDocument read straight from the parser's own tape (no tree is
// built, nothing is allocated per value), and reads the same either way:
// objects list their members in key order with the last of a repeated key (as
// engine::Json keeps them), non-negative integers are unsigned.
//
// A view is small and copied by value; it lives no longer than its document.
// Scalars and strings are held in the view itself; arrays and objects are
// walked through elements() and items(). Indexing an array from a document is
// a walk: loops use elements().
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/assets/Json.h"

namespace engine {

class JsonValue {
 public:
  enum class Type : std::uint8_t { Null, Bool, Int, Uint, Double, String, Array, Object };

  JsonValue() = default;
  JsonValue(const Json& j);  // NOLINT: every engine::Json value is a view's source

  Type type() const { return type_; }
  bool is_null() const { return type_ == Type::Null; }
  bool is_boolean() const { return type_ == Type::Bool; }
  bool is_number() const {
    return type_ == Type::Int || type_ == Type::Uint || type_ == Type::Double;
  }
  bool is_number_integer() const { return type_ == Type::Int || type_ == Type::Uint; }
  bool is_number_unsigned() const { return type_ == Type::Uint; }
  bool is_number_float() const { return type_ == Type::Double; }
  bool is_string() const { return type_ == Type::String; }
  bool is_array() const { return type_ == Type::Array; }
  bool is_object() const { return type_ == Type::Object; }

  /// The value as T (bool, a number type, std::string or std::string_view);
  /// numbers convert between kinds as engine::Json does. Callers check the type first.
  template <class T>
  T get() const {
    if constexpr (std::is_same_v<T, bool>) {
      return b_;
    } else if constexpr (std::is_arithmetic_v<T>) {
      switch (type_) {
        case Type::Int:
          return static_cast<T>(i_);
        case Type::Uint:
          return static_cast<T>(u_);
        case Type::Double:
          return static_cast<T>(d_);
        default:
          return T{};
      }
    } else if constexpr (std::is_same_v<T, std::string_view>) {
      return str();
    } else {
      static_assert(std::is_same_v<T, std::string>, "JsonValue::get: bool, numbers or strings");
      return std::string(str());
    }
  }
  std::string_view str() const { return type_ == Type::String ? std::string_view(s_, n_) : ""; }

  /// Members of an object or elements of an array; 0 for anything else.
  std::size_t size() const;
  /// The member of an object (the last one of a repeated key); nothing when
  /// absent or when this is no object.
  std::optional<JsonValue> find(std::string_view key) const;
  bool contains(std::string_view key) const { return find(key).has_value(); }
  /// Element i of an array (a walk of i elements on a document's tape); null past the end.
  JsonValue operator[](std::size_t i) const;
  JsonValue operator[](int i) const {
    return i < 0 ? JsonValue() : (*this)[static_cast<std::size_t>(i)];
  }
  /// The member key of an object; null when absent.
  JsonValue operator[](std::string_view key) const { return find(key).value_or(JsonValue()); }
  JsonValue operator[](const char* key) const { return (*this)[std::string_view(key)]; }

  /// A deep copy as engine::Json, for the few readers that keep a value.
  Json ToJson() const;

  class Elements;
  class Members;
  /// The elements of an array in order (nothing for anything else).
  Elements elements() const;
  /// The members of an object in key order (nothing for anything else).
  Members items() const;

 private:
  friend class JsonDocument;
  friend struct JsonTape;
  Type type_ = Type::Null;
  // Where arrays and objects come from: an engine::Json value, or a position
  // on a document's tape (its document and index).
  bool tape_ = false;
  std::uint32_t n_ = 0;  // string length
  union {
    bool b_ = false;
    std::int64_t i_;
    std::uint64_t u_;
    double d_;
    const char* s_;
    const Json* json_;
    std::size_t index_;
  };
  const void* doc_ = nullptr;  // the tape's document
};

/// One member of an object: its key and a view of its value.
struct JsonMember {
  std::string_view key_;
  JsonValue value_;
  std::string_view key() const { return key_; }
  const JsonValue& value() const { return value_; }
};

class JsonValue::Elements {
 public:
  class iterator {
   public:
    JsonValue operator*() const { return current_; }
    iterator& operator++();
    bool operator!=(const iterator& o) const { return at_ != o.at_; }
    bool operator==(const iterator& o) const { return at_ == o.at_; }

   private:
    friend class Elements;
    friend class JsonValue;
    friend struct JsonTape;
    JsonValue current_;
    const void* doc_ = nullptr;
    std::size_t at_ = 0;  // tape index, or element index of an engine::Json array
    const Json* array_ = nullptr;
  };
  iterator begin() const { return begin_; }
  iterator end() const { return end_; }

 private:
  friend class JsonValue;
  friend struct JsonTape;
  iterator begin_, end_;
};

class JsonValue::Members {
 public:
  Members() = default;
  static_assert(std::is_trivially_copyable_v<JsonMember> &&
                std::is_trivially_destructible_v<JsonMember>);
  Members(const Members&) = delete;
  Members& operator=(const Members&) = delete;
  Members(Members&& o) noexcept;
  Members& operator=(Members&&) = delete;

  const JsonMember* begin() const { return data_; }
  const JsonMember* end() const { return data_ + size_; }
  std::size_t size() const { return size_; }

 private:
  friend class JsonValue;
  friend struct JsonTape;
  // Most objects are small: their members stay here, not on the heap, and
  // the slots are not initialised before they are filled.
  static constexpr std::size_t kInline = 12;
  JsonMember* Inline() { return reinterpret_cast<JsonMember*>(inline_); }
  alignas(JsonMember) unsigned char inline_[kInline * sizeof(JsonMember)];
  std::unique_ptr<JsonMember[]> heap_;
  JsonMember* data_ = Inline();
  std::size_t size_ = 0;
};

/// A parsed content document that owns its tape; root() views it.
class JsonDocument {
 public:
  JsonDocument();
  ~JsonDocument();
  JsonDocument(JsonDocument&&) noexcept;
  JsonDocument& operator=(JsonDocument&&) noexcept;

  /// Parses text; false with the error text (the same as ContentFile::Parse's)
  /// on malformed or too deeply nested input. The document keeps its own copy
  /// of what the views point into.
  bool Parse(std::string_view text, std::string& error);
  JsonValue root() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine

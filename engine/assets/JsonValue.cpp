/*
 * Gives content values one read-only face over two sources: simdjson's flat tape and an nlohmann
 * tree. Parse fills the tape, or a tree when simdjson declines the text, and root() hands out the
 * first view; find, elements and items derive further views from it. A view copies scalars but
 * only points at strings, arrays and objects, so the document must outlive it, and a new Parse
 * makes older views stale. The tape keeps file order and repeated keys, which find() and items()
 * hide from callers.
 */
#include "engine/assets/JsonValue.h"

#include <simdjson.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/assets/ContentFile.h"

namespace engine {

using simdjson::internal::tape_ref;
using simdjson::internal::tape_type;

// Builds views of tape positions; the one place that reads simdjson's tape.
struct JsonTape {
  // Decodes the tape word at index. Scalars and strings return early because their payload shares
  // a union with index_; only arrays and objects reach the end, where tape_, doc_ and index_ are
  // set. So tape_ is true for containers alone.
  static JsonValue At(const simdjson::dom::document* doc, std::size_t index) {
    tape_ref t(doc, index);
    JsonValue v;
    switch (t.tape_ref_type()) {
      case tape_type::START_OBJECT:
        v.type_ = JsonValue::Type::Object;
        break;
      case tape_type::START_ARRAY:
        v.type_ = JsonValue::Type::Array;
        break;
      case tape_type::STRING: {
        v.type_ = JsonValue::Type::String;
        // The length comes from the tape, not from a terminator, so a string with an embedded zero
        // byte keeps its full size.
        v.s_ = t.get_c_str();
        v.n_ = t.get_string_length();
        return v;
      }
      case tape_type::INT64: {
        const auto i = t.next_tape_value<std::int64_t>();
        // Non-negative integers are unsigned, as engine::Json keeps them.
        if (i >= 0) {
          v.type_ = JsonValue::Type::Uint;
          v.u_ = static_cast<std::uint64_t>(i);
        } else {
          v.type_ = JsonValue::Type::Int;
          v.i_ = i;
        }
        return v;
      }
      case tape_type::UINT64:
        v.type_ = JsonValue::Type::Uint;
        v.u_ = t.next_tape_value<std::uint64_t>();
        return v;
      case tape_type::DOUBLE:
        v.type_ = JsonValue::Type::Double;
        v.d_ = t.next_tape_value<double>();
        return v;
      case tape_type::TRUE_VALUE:
      case tape_type::FALSE_VALUE:
        v.type_ = JsonValue::Type::Bool;
        v.b_ = t.is_true();
        return v;
      default:
        return v;  // null
    }
    v.tape_ = true;
    v.doc_ = doc;
    v.index_ = index;
    return v;
  }

  // Needs a view with tape_ set: in others the union holds something else than index_, and doc_ is
  // null.
  static tape_ref Ref(const JsonValue& v) {
    return tape_ref(static_cast<const simdjson::dom::document*>(v.doc_), v.index_);
  }
  // The first position inside an array or object and the closing brace's.
  static std::size_t First(const JsonValue& v) { return v.index_ + 1; }
  // An opening word stores the index one past its closing brace, hence the subtraction. For
  // {"a":1} opening at 1, the key is at 2, the number fills 3 and 4, and the stored 6 gives 5.
  static std::size_t Close(const JsonValue& v) { return Ref(v).matching_brace_index() - 1; }
  // Steps over a whole value, however many words it takes: a number fills two, and a container is
  // skipped with everything inside it.
  static std::size_t After(const simdjson::dom::document* doc, std::size_t index) {
    return tape_ref(doc, index).after_element();
  }
  // Elements of an array, or members of an object with repeated keys too.
  static std::size_t Count(const JsonValue& v);
};

// Copies scalars but keeps pointers for the rest, so j must stay alive and in place. A string view
// points at j's characters, which changing that string can invalidate.
JsonValue::JsonValue(const Json& j) {
  switch (j.type()) {
    case Json::value_t::object:
      type_ = Type::Object;
      json_ = &j;
      break;
    case Json::value_t::array:
      type_ = Type::Array;
      json_ = &j;
      break;
    case Json::value_t::string: {
      type_ = Type::String;
      const auto& s = j.get_ref<const std::string&>();
      s_ = s.data();
      n_ = static_cast<std::uint32_t>(s.size());
      break;
    }
    case Json::value_t::boolean:
      type_ = Type::Bool;
      b_ = j.get<bool>();
      break;
    case Json::value_t::number_integer:
      type_ = Type::Int;
      i_ = j.get<std::int64_t>();
      break;
    case Json::value_t::number_unsigned:
      type_ = Type::Uint;
      u_ = j.get<std::uint64_t>();
      break;
    case Json::value_t::number_float:
      type_ = Type::Double;
      d_ = j.get<double>();
      break;
    default:
      break;  // null (and the parser's "discarded", never in a document)
  }
}

// For an object on the tape this builds the whole member list just to count it, so loops should
// keep the result.
std::size_t JsonValue::size() const {
  if (type_ != Type::Array && type_ != Type::Object) return 0;
  if (!tape_) return json_->size();
  // A repeated key counts once, as in engine::Json.
  if (type_ == Type::Object) return items().size();
  return JsonTape::Count(*this);
}

std::size_t JsonTape::Count(const JsonValue& v) {
  const std::uint32_t count = Ref(v).scope_count();
  if (count < simdjson::internal::JSON_COUNT_MASK) return count;
  // The tape's count saturates: count by walking (an object's keys and values
  // are one step each).
  auto* doc = static_cast<const simdjson::dom::document*>(v.doc_);
  std::size_t n = 0;
  // For {"a":1,"b":2} opening at 1, i goes 2, 5, 8; 8 is the closing brace, so n ends at 2.
  for (std::size_t i = First(v), end = Close(v); i < end; ++n)
    i = v.type_ == JsonValue::Type::Array ? After(doc, i) : After(doc, i + 1);
  return n;
}

std::optional<JsonValue> JsonValue::find(std::string_view key) const {
  if (type_ != Type::Object) return std::nullopt;
  if (!tape_) {
    const auto& o = json_->get_ref<const Json::object_t&>();
    auto it = o.find(key);
    if (it == o.end()) return std::nullopt;
    return JsonValue(it->second);
  }
  auto* doc = static_cast<const simdjson::dom::document*>(doc_);
  std::optional<JsonValue> found;
  // The scan runs to the end even after a match, since a later duplicate must replace it:
  // {"a":1,"a":2} yields 2. The tree branch above can use a binary search because its keys are
  // unique.
  for (std::size_t i = JsonTape::First(*this), end = JsonTape::Close(*this); i < end;) {
    tape_ref k(doc, i);
    if (k.get_string_view() == key) found = JsonTape::At(doc, i + 1);  // the last one wins
    i = JsonTape::After(doc, i + 1);
  }
  return found;
}

JsonValue JsonValue::operator[](std::size_t i) const {
  if (type_ != Type::Array) return {};
  if (!tape_) return i < json_->size() ? JsonValue((*json_)[i]) : JsonValue();
  // Tape elements differ in width, so the position of element i can't be computed, only reached.
  std::size_t n = 0;
  for (JsonValue v : elements())
    if (n++ == i) return v;
  return {};
}

JsonValue::Elements JsonValue::elements() const {
  Elements r;
  if (type_ != Type::Array) return r;
  if (!tape_) {
    r.begin_.array_ = r.end_.array_ = json_;
    r.end_.at_ = json_->size();
    // The first element is read ahead because operator* merely returns current_; for an empty
    // array it stays null.
    if (!json_->empty()) r.begin_.current_ = JsonValue((*json_)[0]);
    return r;
  }
  auto* doc = static_cast<const simdjson::dom::document*>(doc_);
  r.begin_.doc_ = r.end_.doc_ = doc;
  r.begin_.at_ = JsonTape::First(*this);
  r.end_.at_ = JsonTape::Close(*this);
  if (r.begin_.at_ != r.end_.at_) r.begin_.current_ = JsonTape::At(doc, r.begin_.at_);
  return r;
}

JsonValue::Elements::iterator& JsonValue::Elements::iterator::operator++() {
  if (array_) {
    ++at_;
    // After the last element current_ keeps its old value; at_ equals the size, which is what the
    // comparison with end() looks at.
    if (at_ < array_->size()) current_ = JsonValue((*array_)[at_]);
    return *this;
  }
  auto* doc = static_cast<const simdjson::dom::document*>(doc_);
  at_ = JsonTape::After(doc, at_);
  // Past the last element this is the closing brace, which reads as null.
  current_ = JsonTape::At(doc, at_);
  return *this;
}

// With inline members data_ points into the object itself, so it can't be taken over from o: the
// bytes are copied and data_ is aimed at this object's own buffer. The source is left empty but
// usable.
JsonValue::Members::Members(Members&& o) noexcept : heap_(std::move(o.heap_)), size_(o.size_) {
  if (heap_) {
    data_ = heap_.get();
  } else {
    std::memcpy(inline_, o.inline_, size_ * sizeof(JsonMember));
    data_ = Inline();
  }
  o.data_ = o.Inline();
  o.size_ = 0;
}

JsonValue::Members JsonValue::items() const {
  Members m;
  if (type_ != Type::Object) return m;
  // An upper bound, as repeated keys are still counted here. 12 members fit inline; 13 go to the
  // heap.
  const std::size_t n = tape_ ? JsonTape::Count(*this) : json_->size();
  if (n > Members::kInline) {
    m.heap_ = std::make_unique<JsonMember[]>(n);
    m.data_ = m.heap_.get();
  }
  if (!tape_) {
    // engine::Json objects are already in key order, one member per key.
    for (const auto& [k, v] : json_->get_ref<const Json::object_t&>())
      new (m.data_ + m.size_++) JsonMember{k, JsonValue(v)};
    return m;
  }
  auto* doc = static_cast<const simdjson::dom::document*>(doc_);
  bool ordered = true;
  for (std::size_t i = JsonTape::First(*this), end = JsonTape::Close(*this); i < end;) {
    // Inline slots are raw bytes, so the member is constructed in place rather than assigned.
    JsonMember& e = *new (m.data_ + m.size_)
                        JsonMember{tape_ref(doc, i).get_string_view(), JsonTape::At(doc, i + 1)};
    // The comparison is strict, so equal neighbours also count as unordered and reach the code
    // that drops duplicates.
    if (m.size_ > 0 && !(m.data_[m.size_ - 1].key_ < e.key_)) ordered = false;
    ++m.size_;
    i = JsonTape::After(doc, i + 1);
  }
  if (ordered) return m;
  // Authored files list keys in any order: read them in key order, and of a
  // repeated key only the last, as engine::Json does.
  JsonMember* b = m.data_;
  JsonMember* e = m.data_ + m.size_;
  // The sort must be stable: equal keys stay in file order, so the last of a run is the last one
  // written. b:1, a:2, b:3 becomes a:2, b:1, b:3; the loop then skips b:1 and two members remain.
  std::stable_sort(b, e, [](const JsonMember& x, const JsonMember& y) { return x.key_ < y.key_; });
  std::size_t out = 0;
  for (std::size_t i = 0; i < m.size_; ++i) {
    if (i + 1 < m.size_ && b[i + 1].key_ == b[i].key_) continue;
    b[out++] = b[i];
  }
  m.size_ = out;
  return m;
}

Json JsonValue::ToJson() const {
  switch (type_) {
    case Type::Null:
      return nullptr;
    case Type::Bool:
      return b_;
    case Type::Int:
      return i_;
    case Type::Uint:
      return u_;
    case Type::Double:
      return d_;
    case Type::String:
      return std::string(str());
    case Type::Array: {
      if (!tape_) return *json_;
      Json a = Json::array();
      for (JsonValue v : elements()) a.push_back(v.ToJson());
      return a;
    }
    case Type::Object: {
      if (!tape_) return *json_;
      Json o = Json::object();
      // Keys arrive sorted and unique, so each insertion takes JsonObject's append path and moves
      // no earlier member.
      for (const JsonMember& m : items()) o[std::string(m.key())] = m.value().ToJson();
      return o;
    }
  }
  return nullptr;
}

// --- Documents ----------------------------------------------------------------

struct JsonDocument::Impl {
  // Tape views hold this object's address. It lives behind impl_, so moving the JsonDocument
  // doesn't move it and the views stay valid.
  simdjson::dom::document tape;
  bool onTape = false;
  Json fallback;  // what the reference parser read where simdjson would not
};

JsonDocument::JsonDocument() : impl_(std::make_unique<Impl>()) {}
JsonDocument::~JsonDocument() = default;
// The source is left without an impl_; its root() then reads as null, and Parse creates a new one.
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

bool JsonDocument::Parse(std::string_view text, std::string& error) {
  if (!impl_) impl_ = std::make_unique<Impl>();
  // Both are reset before parsing, so after a failure root() gives null instead of the previous
  // content.
  impl_->onTape = false;
  impl_->fallback = nullptr;
  // Each thread reuses one parser and its buffers. If the single allocation fails, ready stays
  // false and that thread's texts all go to the reference parser.
  thread_local simdjson::dom::parser parser;
  thread_local bool ready =
      parser.allocate(1 << 16, static_cast<std::size_t>(ContentFile::kMaxDepth)) ==
      simdjson::SUCCESS;
  simdjson::dom::element root;
  // The last argument lets simdjson copy the text into a padded buffer, so callers need no spare
  // bytes after its end.
  if (ready && parser.parse_into_document(impl_->tape, text.data(), text.size(), true).get(root) ==
                   simdjson::SUCCESS) {
    impl_->onTape = true;
    return true;
  }
  // What simdjson refuses (malformed text, numbers it cannot hold, deeper
  // nesting) is judged by the reference parser, with its error text.
  auto j = ContentFile::Parse(text, error);
  if (!j) return false;
  impl_->fallback = std::move(*j);
  return true;
}

JsonValue JsonDocument::root() const {
  if (!impl_) return {};
  if (!impl_->onTape) return JsonValue(impl_->fallback);
  return JsonTape::At(&impl_->tape, 1);  // after the tape's root word
}

}  // namespace engine

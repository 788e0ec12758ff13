/*
 * Takes authored content from a path to parsed JSON in separate steps that the caller chains:
 * resolve the path, read the bytes, parse the text. Failures come back as false or an empty
 * optional with a reason string; one Parse overload hands that reason to a ContentReader instead.
 * Parsing tries simdjson first and falls back to nlohmann's parser, so the reported message never
 * comes from the fast path. The only state kept between calls is one simdjson parser per thread.
 */
#include "engine/assets/ContentFile.h"

#include <simdjson.h>

#include <cmath>
#include <fstream>

#include "engine/assets/ContentReader.h"
#include "engine/services/Application.h"

namespace engine {

bool ContentFile::ReadText(const std::filesystem::path& path, std::string& out, std::string& why) {
  std::error_code ec;
  // The error_code overload keeps file system trouble from throwing. A directory also ends here,
  // as "no such file".
  if (!std::filesystem::is_regular_file(path, ec)) {
    why = "no such file";
    return false;
  }
  auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    why = "cannot read the file (" + ec.message() + ")";
    return false;
  }
  // Checked before the buffer is sized, so an oversized file costs no memory.
  if (size > kMaxSize) {
    why = "the file is too large (" + std::to_string(size) + " bytes)";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "cannot open the file";
    return false;
  }
  out.resize(static_cast<std::size_t>(size));
  in.read(out.data(), static_cast<std::streamsize>(size));
  // Catches a file that shrank after its size was taken. out has already been resized by then, so
  // its contents mean nothing after a failure.
  if (static_cast<std::uintmax_t>(in.gcount()) != size) {
    why = "cannot read the file";
    return false;
  }
  return true;
}

namespace {
// The deepest nesting of arrays and objects outside strings. A linear pre-scan
// is much cheaper than a depth-checking parser callback.
int NestingDepth(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so \" does not end the string and brackets after it are
        // still ignored.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // Stops at the first bracket past the limit: with a limit of 128, the 129th open level
      // returns 129.
      if (++depth > limit) return depth;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  // Within the limit the result is 0, not the real depth, so it is only good for comparing with
  // limit.
  return 0;
}

// simdjson reads the text; the document is then built in one walk. Anything
// it refuses (malformed text, numbers it cannot hold) goes to nlohmann's
// parser, which gives the authoritative result and error message.
bool Convert(simdjson::dom::element e, Json& out) {
  using T = simdjson::dom::element_type;
  switch (e.type()) {
    case T::OBJECT: {
      simdjson::dom::object o(e);
      out = Json::object();
      auto& object = out.get_ref<Json::object_t&>();
      object.reserve(o.size());
      for (auto field : o) {
        // Written files list keys in order, so appending is the usual case; a
        // repeated key keeps its last value, as nlohmann's parser does.
        auto at = object.emplace(field.key).first;
        if (!Convert(field.value, at->second)) return false;
      }
      return true;
    }
    case T::ARRAY: {
      simdjson::dom::array a(e);
      out = Json::array();
      auto& array = out.get_ref<Json::array_t&>();
      array.reserve(a.size());
      for (auto v : a) {
        // The slot is added first and filled in place; the recursion only grows the child, so the
        // reference to back() stays valid.
        array.emplace_back();
        if (!Convert(v, array.back())) return false;
      }
      return true;
    }
    case T::STRING:
      out = std::string(std::string_view(e));
      return true;
    case T::INT64: {
      // nlohmann keeps non-negative integers unsigned ("-0" too, here: the same 0).
      const std::int64_t v = std::int64_t(e);
      if (v >= 0) {
        out = static_cast<std::uint64_t>(v);
      } else {
        out = v;
      }
      return true;
    }
    // simdjson uses this type only for integers too large for int64, such as 9223372036854775808.
    case T::UINT64:
      out = std::uint64_t(e);
      return true;
    case T::DOUBLE: {
      const double v = double(e);
      if (v == 0 && std::signbit(v)) return false;  // "-0" is an integer to nlohmann
      out = v;
      return true;
    }
    case T::BOOL:
      out = bool(e);
      return true;
    case T::NULL_VALUE:
      out = nullptr;
      return true;
  }
  return false;
}

std::optional<Json> FastParse(std::string_view text, int maxDepth) {
  // Deeper text is refused here and judged (and reported) by the slow path.
  thread_local simdjson::dom::parser parser;
  // Runs once per thread, so the depth of the first call stays in force there. If it fails, that
  // thread uses the slow path from then on.
  thread_local bool ready =
      parser.allocate(1 << 16, static_cast<std::size_t>(maxDepth)) == simdjson::SUCCESS;
  if (!ready) return std::nullopt;
  simdjson::dom::element root;
  // The true lets simdjson copy the text into a padded buffer, since it reads past the end and a
  // string_view promises no padding. root points into the parser's memory, so it must be converted
  // before this thread parses again.
  if (parser.parse(text.data(), text.size(), true).get(root) != simdjson::SUCCESS)
    return std::nullopt;
  Json out;
  if (!Convert(root, out)) return std::nullopt;
  return out;
}
}  // namespace

std::optional<Json> ContentFile::Parse(std::string_view text, std::string& error) {
  if (auto fast = FastParse(text, kMaxDepth)) return fast;
  // Must precede Json::parse, which has no depth cap of its own. Exactly 128 levels still pass.
  if (NestingDepth(text, kMaxDepth) > kMaxDepth) {
    error = "nesting deeper than " + std::to_string(kMaxDepth) + " levels";
    return std::nullopt;
  }
  try {
    return Json::parse(text.begin(), text.end(), nullptr, true, false);
  } catch (const Json::exception& e) {
    std::string what = e.what();
    // "[json.exception.parse_error.101] parse error at line 1, ..." -> "parse error at line 1, ..."
    if (auto p = what.find("] "); what.rfind("[json.exception", 0) == 0 && p != std::string::npos)
      what = what.substr(p + 2);
    error = "malformed JSON: " + what;
  }
  return std::nullopt;
}

std::optional<Json> ContentFile::Parse(std::string_view text, ContentReader& r) {
  std::string error;
  auto j = Parse(text, error);
  if (!j) r.Error(error);
  return j;
}

bool ContentFile::IsSafePath(std::string_view p) {
  if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos ||
      p.find('\0') != std::string_view::npos || p.find(':') != std::string_view::npos)
    return false;
  std::size_t start = 0;
  // The <= gives a trailing slash one more round: for "a/" start becomes 2, the size, and the
  // empty part is refused.
  while (start <= p.size()) {
    std::size_t end = p.find('/', start);
    if (end == std::string_view::npos) end = p.size();
    std::string_view part = p.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

namespace {
std::string Quoted(std::string_view p) {
  std::string q;
  // Control characters become '?' so the message stays on one line; bytes from 0x80 up pass, which
  // keeps UTF-8 names readable.
  for (char c : p) q += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  return "\"" + q + "\"";
}
}  // namespace

bool ContentFile::Resolve(std::string_view path, std::filesystem::path& out, std::string& why) {
  std::filesystem::path p(path);
  // Comes before IsSafePath, which would refuse the leading '/'. out is left alone when the path
  // is refused.
  if (!path.empty() && p.is_absolute()) {
    out = p;
    return true;
  }
  if (!IsSafePath(path)) {
    why = "unsafe content path " + Quoted(path) + " (expected a relative path inside content/)";
    return false;
  }
  out = std::filesystem::path(Application::contentPath()) / p;
  return true;
}

bool ContentFile::ResolveBeside(const std::filesystem::path& file, std::string_view relative,
                                std::filesystem::path& out, std::string& why) {
  // Absolute paths are refused here, unlike in Resolve. "tex/hull.png" named by "models/ship.gltf"
  // becomes "models/tex/hull.png".
  if (!IsSafePath(relative)) {
    why = "unsafe path " + Quoted(relative) + " (expected a relative path beside the file)";
    return false;
  }
  out = file.parent_path() / std::filesystem::path(relative);
  return true;
}

}  // namespace engine

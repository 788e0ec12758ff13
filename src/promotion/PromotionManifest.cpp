/*
 * Parses a manifest without copying it: the helpers cut string views out of the caller's text, and
 * only accepted names are copied into the List. ReadList takes the version first and gives up if
 * there is none, then walks the fixed-size blocks, where a bad block costs only itself. Line
 * numbers in the logged messages count from 0. SafeFileName is also the check used before a name
 * is joined to the cache folder.
 */
#include "src/promotion/PromotionManifest.h"

#include <charconv>

#include "engine/assets/ContentFile.h"
#include "engine/core/Debug.h"

namespace Corvale::Lumora {
namespace {

std::string_view Trim(std::string_view s, bool anySpace) {
  auto space = [anySpace](char c) {
    return c == ' ' ||
           (anySpace && (c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'));
  };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// Accepts a whole decimal integer and nothing else: "12x" fails because parsing stops before the
// end, and a number too large for int fails through ec. from_chars takes a leading "-" but no "+",
// so one "+" is dropped first.
std::optional<int> ParseInt(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// Gives at least one line, even for an empty text. "a\nb\n" gives "a", "b" and an empty third
// line, which ReadList drops.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (;;) {
    std::size_t lf = text.find('\n', start);
    if (lf == std::string_view::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, lf - start));
    start = lf + 1;
  }
}

// The text between a line's first and second colon (or its end), spaces trimmed.
std::optional<std::string_view> Field(std::string_view line) {
  std::size_t a = line.find(':');
  if (a == std::string_view::npos) return std::nullopt;
  std::size_t b = line.find(':', a + 1);
  // In "a: b :c" the colons are at 1 and 5, so the 3 characters from 2 on are taken and trimmed to
  // "b".
  return Trim(line.substr(a + 1, b == std::string_view::npos ? std::string_view::npos : b - a - 1),
              false);
}

}  // namespace

bool PromotionManifest::SafeFileName(std::string_view name) {
  // The engine's one path rule, for a path of one part.
  if (!engine::ContentFile::IsSafePath(name) || name.find('/') != std::string_view::npos ||
      name.find("..") != std::string_view::npos)
    return false;
  // Read as unsigned char, the bytes of UTF-8 letters are 0x80 and up and pass; as signed values
  // they would count as below 0x20.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

std::optional<int> PromotionManifest::ReadVersion(std::string_view line, std::string& why) {
  if (line.empty()) return -1;
  // Columns count from 0, so the shortest line with a version has 22 characters. Without this test
  // substr would throw for a line shorter than the column.
  if (line.size() <= kVersionColumn) {
    why = "line 0 is too short to hold a version";
    return std::nullopt;
  }
  // Trimming all white space also removes the carriage return that a CRLF text leaves at the end
  // of the line.
  auto v = ParseInt(Trim(line.substr(kVersionColumn), true));
  if (!v) why = "line 0 holds no version number from character 21 on";
  return v;
}

std::optional<int> PromotionManifest::ReadVersionText(std::string_view text, std::string& why) {
  return ReadVersion(text.substr(0, text.find('\n')), why);
}

std::optional<PromotionManifest::List> PromotionManifest::ReadList(std::string_view text,
                                                                   const std::string& source,
                                                                   std::string& why) {
  List list;
  auto version = ReadVersionText(text, why);
  if (!version) return std::nullopt;
  list.version = *version;
  auto lines = Lines(text);
  // The final line feed ends the last line; it starts no line of its own.
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  const std::size_t n = lines.size();
  std::size_t k = 0;
  // Only whole blocks are visited: with 12 lines, k = 0 needs 8 and k = 1 needs 12, while k = 2
  // would need 16 and ends the loop.
  for (; kHeaderLines + kBlockLines * k + kBlockLines <= n; ++k) {
    const std::size_t at = kHeaderLines + kBlockLines * k;
    // The cap counts accepted entries, not blocks, so skipped blocks use up none of it.
    if (list.entries.size() == kMaxEntries) {
      const std::size_t blocks = (n - kHeaderLines) / kBlockLines;
      engine::Debug::LogError("Promotion manifest " + source + "#/" + std::to_string(at) +
                              ": a list holds at most " + std::to_string(kMaxEntries) +
                              " entries; the " + std::to_string(blocks - k) +
                              " block(s) from here on skipped");
      // Moves k past the skipped blocks, so the check for leftover lines below does not report
      // them a second time.
      k = blocks;
      break;
    }
    auto name = Field(lines[at + 1]);
    auto valueText = Field(lines[at + 3]);
    const std::string where = source + "#/" + std::to_string(at + 1);
    if (!name || !valueText) {
      engine::Debug::LogError("Promotion manifest " + where +
                              ": an entry line has no colon; entry skipped");
      continue;
    }
    if (!SafeFileName(*name)) {
      engine::Debug::LogError("Promotion manifest " + where + ": refused bundle name \"" +
                              std::string(*name) + "\"; entry skipped");
      continue;
    }
    auto value = ParseInt(*valueText);
    if (!value) {
      engine::Debug::LogError("Promotion manifest " + source + "#/" + std::to_string(at + 3) +
                              ": the value \"" + std::string(*valueText) +
                              "\" is no integer; entry skipped");
      continue;
    }
    list.entries.push_back({std::string(*name), *value});
  }
  // Lines after the last whole block are no entry: skipped, the blocks stand.
  for (std::size_t i = kHeaderLines + kBlockLines * k; i < n; ++i)
    if (!Trim(lines[i], true).empty()) {
      engine::Debug::LogError("Promotion manifest " + source + "#/" + std::to_string(i) + ": " +
                              std::to_string(n - i) +
                              " line(s) after the last whole entry skipped");
      break;
    }
  return list;
}

}  // namespace Corvale::Lumora

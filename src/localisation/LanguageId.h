#pragma once
// LanguageId: a language as the platform's system-language number. The numbers
// are fixed (stores written earlier keep them), so never renumber or reorder.
#include <optional>
#include <string>
#include <string_view>

namespace Corvale::Tools {

enum class LanguageId : int {
  Afrikaans = 0,
  Arabic = 1,
  Basque = 2,
  Belarusian = 3,
  Bulgarian = 4,
  Catalan = 5,
  Chinese = 6,
  Czech = 7,
  Danish = 8,
  Dutch = 9,
  English = 10,
  Estonian = 11,
  Faroese = 12,
  Finnish = 13,
  French = 14,
  German = 15,
  Greek = 16,
  Hebrew = 17,
  Hungarian = 18,
  Icelandic = 19,
  Indonesian = 20,
  Italian = 21,
  Japanese = 22,
  Korean = 23,
  Latvian = 24,
  Lithuanian = 25,
  Norwegian = 26,
  Polish = 27,
  Portuguese = 28,
  Romanian = 29,
  Russian = 30,
  SerboCroatian = 31,
  Slovak = 32,
  Slovenian = 33,
  Spanish = 34,
  Swedish = 35,
  Thai = 36,
  Turkish = 37,
  Ukrainian = 38,
  Vietnamese = 39,
  ChineseSimplified = 40,
  ChineseTraditional = 41,
  Unknown = 42,
};

/// The member's name ("ChineseSimplified"); "Unknown" for numbers outside the enumeration.
std::string_view LanguageName(LanguageId lang);
/// The language of an exact, case-sensitive member name; nothing for any other text.
std::optional<LanguageId> LanguageFromName(std::string_view name);
/// The language of a platform number; Unknown for numbers outside 0..42.
LanguageId LanguageFromNumber(int number);

/// The device's language, as the platform reports it (engine::Application's
/// systemLanguage, which --lang overrides); no fallbacks applied.
LanguageId DeviceLanguage();

}  // namespace Corvale::Tools

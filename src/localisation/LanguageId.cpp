#include "src/localisation/LanguageId.h"

#include <array>

#include "engine/services/Application.h"

namespace Corvale::Tools {
namespace {
// Indexed by number: the table is the enumeration, so a name and its number
// cannot drift apart.
constexpr std::array<std::string_view, 43> kNames = {
    "Afrikaans",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "Chinese",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "German",
    "Greek",
    "Hebrew",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Norwegian",
    "Polish",
    "Portuguese",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
    "ChineseSimplified",
    "ChineseTraditional",
    "Unknown",
};
}  // namespace

std::string_view LanguageName(LanguageId lang) {
  const int n = static_cast<int>(lang);
  if (n < 0 || n >= static_cast<int>(kNames.size())) return kNames.back();
  return kNames[n];
}

std::optional<LanguageId> LanguageFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<LanguageId>(i);
  return std::nullopt;
}

LanguageId LanguageFromNumber(int number) {
  if (number < 0 || number >= static_cast<int>(kNames.size())) return LanguageId::Unknown;
  return static_cast<LanguageId>(number);
}

}  // namespace Corvale::Tools

namespace Corvale::Tools {

// The engine numbers languages the same way; the numbers are checked by a test.
LanguageId DeviceLanguage() {
  return LanguageFromNumber(static_cast<int>(engine::Application::systemLanguage()));
}

}  // namespace Corvale::Tools

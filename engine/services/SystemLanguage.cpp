/*
 * Turns a locale code such as pt-BR or de_DE.UTF-8 into a SystemLanguage. The code is brought to
 * lower case with underscores, then split at the first underscore. Chinese is decided by what
 * follows the split, other languages by looking up the part before it in a constant table.
 */
#include "engine/services/SystemLanguage.h"

#include <cctype>
#include <string>

namespace engine {

SystemLanguage LanguageFromLocale(std::string_view code) {
  std::string s;
  for (char c : code) {
    if (c == '.' || c == '@') break;  // encoding and modifier
    // tolower is undefined for negative values, which a plain char can hold, hence the unsigned
    // cast.
    s += static_cast<char>(std::tolower(static_cast<unsigned char>(c == '-' ? '_' : c)));
  }
  // C.UTF-8 arrives here as "c". A code with nothing before its dot counts as English too.
  if (s.empty() || s == "c" || s == "posix") return SystemLanguage::English;
  std::string lang = s.substr(0, s.find('_'));
  // Without an underscore lang is all of s, and substr one past its size would throw, so rest
  // stays empty.
  std::string rest = s.size() > lang.size() ? s.substr(lang.size() + 1) : "";
  if (lang == "zh") {
    if (rest.empty()) return SystemLanguage::Chinese;
    // The script may stand before the region: zh-Hant-HK leaves "hant_hk" and is Traditional,
    // while zh-Hans-HK leaves "hans_hk", which neither contains hant nor starts with hk, and falls
    // through to Simplified.
    if (rest.find("hant") != std::string::npos || rest == "tw" || rest == "hk" || rest == "mo" ||
        rest.rfind("tw", 0) == 0 || rest.rfind("hk", 0) == 0 || rest.rfind("mo", 0) == 0)
      return SystemLanguage::ChineseTraditional;
    return SystemLanguage::ChineseSimplified;
  }
  struct Entry {
    const char* code;
    SystemLanguage lang;
  };
  static const Entry table[] = {
      {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
      {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
      {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
      {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
      {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
      {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
      {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
      {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
      {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
      {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
      {"id", SystemLanguage::Indonesian},    {"in", SystemLanguage::Indonesian},
      {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
      {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
      {"lt", SystemLanguage::Lithuanian},    {"no", SystemLanguage::Norwegian},
      {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
      {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
      {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
      {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
      {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
      {"sk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},
      {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
      {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},
      {"uk", SystemLanguage::Ukrainian},     {"vi", SystemLanguage::Vietnamese},
  };
  // Whole codes are compared, so fil_PH looks for "fil" and gives Unknown, not Finnish.
  for (auto& e : table)
    if (lang == e.code) return e.lang;
  return SystemLanguage::Unknown;
}

}  // namespace engine

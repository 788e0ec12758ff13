#pragma once
// LanguageId: a language as the platform's system-language number. The numbers
// are fixed (stores written earlier keep them), so never renumber or reorder.
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/SystemLanguage.h"

namespace Corvale::Tools {

// The engine's device language already has this numbering: one enumeration
// serves both, so the two can never drift apart.
using LanguageId = engine::SystemLanguage;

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

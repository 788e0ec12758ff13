#pragma once
// SystemServices: what the application services ask of the system they run
// on, in one place per system: SystemServicesDesktop.cpp (Linux, through SDL
// and POSIX) and SystemServicesBrowser.cpp (the page, through emscripten).
// The build compiles exactly one of them.
#include <filesystem>
#include <string>

namespace engine::system {

/// The user's folder for the game's data (settings, progress, album).
std::filesystem::path DefaultDataPath();
/// The first preferred locale ("fr", "zh_TW"); empty when the system has none.
std::string PreferredLocale();
/// Hands an allowed URL to the system (a browser, a mail program, a new tab).
void OpenUrl(const std::string& url);
/// Hands a picture file to the system for the user to keep: the browser's
/// share sheet (or a download where it has none), the desktop's picture viewer.
void SharePicture(const std::filesystem::path& png);
/// True when some network interface is up.
bool NetworkUp();
/// Renames from to to only if no file named to exists: 0, or an errno value.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace engine::system

// The system services in the browser: the data folder the page mounts on
// IndexedDB, the browser's language, links in a new tab, navigator.onLine.
#include <emscripten.h>
#include <stdio.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "engine/services/SystemServices.h"

namespace engine::system {

namespace {
// clang-format off
EM_JS(char*, BrowserLanguage, (), {
  var l = (navigator.languages && navigator.languages[0]) || navigator.language || "";
  return stringToNewUTF8(String(l).replace("-", "_"));
});
EM_JS(void, BrowserOpen, (const char* url), {
  window.open(UTF8ToString(url), "_blank", "noopener");
});
EM_JS(int, BrowserOnline, (), {
  return navigator.onLine ? 1 : 0;
});
// clang-format on
}  // namespace

std::filesystem::path DefaultDataPath() {
  return "/data";  // mounted and filled from IndexedDB before the game starts
}

std::string PreferredLocale() {
  char* l = BrowserLanguage();
  std::string code = l ? l : "";
  std::free(l);
  return code;
}

void OpenUrl(const std::string& url) {
  BrowserOpen(url.c_str());
}

bool NetworkUp() {
  return BrowserOnline() != 0;
}

// The page's file system belongs to its one thread: nothing can take the
// name between the check and the rename.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(to, ec))) return EEXIST;
  if (std::rename(from.c_str(), to.c_str()) != 0) return errno;
  return 0;
}

}  // namespace engine::system

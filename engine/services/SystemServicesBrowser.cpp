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
// The file's bytes as a PNG file for the share sheet, which phones offer
// (save to photos, send); a download where the browser shares no files.
EM_JS(void, BrowserSharePicture, (const char* path), {
  var p = UTF8ToString(path);
  var bytes;
  try { bytes = FS.readFile(p); } catch (e) {
    console.error("error: Application::SharePicture: cannot read " + p);
    return;
  }
  var file = new File([bytes], "fablewick-" + p.split("/").pop(), { type: "image/png" });
  function download() {
    var a = document.createElement("a");
    a.href = URL.createObjectURL(file);
    a.download = file.name;
    document.body.appendChild(a);
    a.click();
    setTimeout(function () { URL.revokeObjectURL(a.href); a.remove(); }, 10000);
  }
  if (navigator.canShare && navigator.canShare({ files: [file] })) {
    navigator.share({ files: [file] }).catch(function (e) {
      // Closing the sheet is the grown-up's answer; anything else falls back.
      if (!e || e.name !== "AbortError") download();
    });
  } else {
    download();
  }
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

void SharePicture(const std::filesystem::path& png) {
  BrowserSharePicture(png.c_str());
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

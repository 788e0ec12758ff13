// The system services on Linux: SDL's pref path and locales, xdg-open, the
// network interfaces, renameat2.
#include <SDL.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/services/SystemServices.h"

extern char** environ;

namespace engine::system {

std::filesystem::path DefaultDataPath() {
  if (char* p = SDL_GetPrefPath("Corvale", "Fablewick")) {
    std::filesystem::path path = p;
    SDL_free(p);
    return path;
  }
  return std::filesystem::temp_directory_path() / "fablewick";
}

std::string PreferredLocale() {
  std::string code;
  if (SDL_Locale* list = SDL_GetPreferredLocales()) {
    if (list[0].language) {
      code = list[0].language;
      if (list[0].country) code += std::string("_") + list[0].country;
    }
    SDL_free(list);
  }
  return code;
}

namespace {
// Runs xdg-open with what as its one argument: no shell, so nothing in it can
// become a command. False when xdg-open could not be started.
bool XdgOpen(const std::string& what) {
  pid_t pid = 0;
  const char* argv[] = {"xdg-open", what.c_str(), nullptr};
  int rc =
      posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
  if (rc != 0) return false;
  // Reaped in the background so no zombie is left; the handler forks and exits quickly.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}
}  // namespace

void OpenUrl(const std::string& url) {
  if (!XdgOpen(url))
    Debug::LogError("Application::OpenURL: no URL handler (xdg-open) could be started");
}

// The picture viewer the desktop opens for it saves, prints or shares it.
void SharePicture(const std::filesystem::path& png) {
  if (!XdgOpen(png.string()))
    Debug::LogError("Application::SharePicture: no picture viewer (xdg-open) could be started");
}

bool NetworkUp() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
    if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP) ||
        !(i->ifa_flags & IFF_RUNNING))
      continue;
    int fam = i->ifa_addr->sa_family;
    up = fam == AF_INET || fam == AF_INET6;
  }
  freeifaddrs(list);
  return up;
}

int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  return errno;
}

}  // namespace engine::system

// fablewick: the game's executable. Opens the window (or an offscreen
// surface with --headless), loads a scene from content/scenes and runs the
// engine's frame loop. The game starts at "Start" (the start-up curtain, then
// the menu); "Demo" is a small lit scene of the procedural meshes.
// The options are in Options.cpp, the run itself in Session.cpp.
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameTypes.h"
#include "app/Options.h"
#include "app/Session.h"
#include "engine/core/Debug.h"
#include "engine/services/Application.h"
#include "engine/services/AtomicFile.h"
#include "engine/services/DataFolderLock.h"
#include "engine/services/LogFile.h"
#include "src/game/album/AlbumRecovery.h"

namespace {

// The software GL driver allocates and frees its frame's working memory every
// frame (more with multisampling); glibc's default gives the top of the heap
// back after each free (a hundred brk calls a frame), so every frame paid its
// page faults again. Freed memory is kept up to 64 MiB, and blocks up to 32 MiB
// (the ceiling glibc's own threshold grows to) come from the heap, which
// setting the trim threshold would otherwise fix at 128 KiB.
void KeepFreedMemory() {
#ifdef __GLIBC__
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}

// The data folder must be a folder the game can write: the log and the settings
// live there, and a silent failure would lose them.
bool DataFolderUsable(const std::string& dir, std::string& why) {
  if (dir.empty()) {
    why = "the name is empty";
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!std::filesystem::is_directory(dir, ec)) {
    why = ec ? ec.message() : "it is not a folder";
    return false;
  }
  // A name of this process's own, made here and never through a link: a
  // planted link must not get another file truncated.
  const std::string probe = dir + "/.fablewick-write-check-" + std::to_string(::getpid());
  ::unlink(probe.c_str());
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

// Points the application at the content and data folders and checks the data
// folder can be written. Returns 0, or the exit code after one line on stderr.
int SetUpFolders(const fablewick::Options& o) {
  using fablewick::Shown;
  if (o.content) {
    if (o.content->empty()) {
      std::fprintf(stderr, "fablewick: --content needs a folder, not an empty name\n");
      return 2;
    }
    engine::Application::contentPath(*o.content);
  }
  if (o.data) {
    if (o.data->empty()) {
      // An empty name would silently fall back to the user's real folder.
      std::fprintf(stderr, "fablewick: --data needs a folder, not an empty name\n");
      return 2;
    }
    engine::Application::persistentDataPath(*o.data);
  }
  const std::string dir = engine::Application::persistentDataPath();
  std::string why;
  if (!DataFolderUsable(dir, why)) {
    std::fprintf(stderr, "fablewick: the data folder '%s' cannot be written: %s\n",
                 Shown(dir).c_str(), why.c_str());
    return 1;
  }
  return 0;
}

// One game at a time on a data folder: a second copy would save over the
// first one's progress and settings. It says so in one line and stops.
int HoldDataFolder(engine::DataFolderLock& lock) {
  const std::string dir = engine::Application::persistentDataPath();
  std::string why;
  if (lock.Take(dir, why)) return 0;
  std::fprintf(stderr, "fablewick: the data folder '%s' cannot be used: %s\n",
               fablewick::Shown(dir).c_str(), why.c_str());
  return 1;
}

// Every log line also goes to fablewick.log in the data folder, capped: a run
// that logs without end keeps at most the log and its last few copies.
constexpr std::uintmax_t kLogBytes = 1u << 20;
constexpr int kLogCopies = 3;

void LogToDataFolder() {
  const std::string dir = engine::Application::persistentDataPath();
  auto log = std::make_shared<engine::LogFile>(dir + "/fablewick.log", kLogBytes, kLogCopies);
  if (!log->ok())
    std::fprintf(stderr, "fablewick: the log %s/fablewick.log cannot be written\n",
                 fablewick::Shown(dir).c_str());
  engine::Debug::AddSink([log](engine::LogLevel level, std::string_view line) {
    log->Write((level == engine::LogLevel::Error ? "error: " : "") + std::string(line));
  });
}

// What a run killed while writing left behind: with the folder held, no
// writer is at work, so every temporary there is a leftover, and a photo left
// half-saved is settled now, not only once the child opens a level.
void SettleHalfWritten() {
  const std::string dir = engine::Application::persistentDataPath();
  for (const std::string& f : engine::AtomicFile::RemoveLeftovers(dir))
    engine::Debug::LogWarning("A file left half-written by an earlier run was removed: " + f);
  Corvale::Fablewick::RecoverHalfSavedPictures(dir);
}

}  // namespace

int main(int argc, char** argv) {
  KeepFreedMemory();
  fablewick::Options options;
  if (std::optional<int> rc = fablewick::ParseOptions(argc, argv, options)) return *rc;
  fablewick::ApplyApplicationOptions(options);
  if (int rc = SetUpFolders(options)) return rc;
  engine::DataFolderLock dataFolder;
  if (int rc = HoldDataFolder(dataFolder)) return rc;
  LogToDataFolder();
  SettleHalfWritten();
  fablewick::RegisterGameTypes();

  fablewick::Session session(options);
  if (!session.Open() || !session.LoadScene()) return 1;
  session.Run();
  return session.Finish();
}

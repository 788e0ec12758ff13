/*
 * Finds picture files left under their temporary name in the data folder and settles them one by
 * one. RecoverHalfSavedPictures lists the candidates and Settle reads, decodes and then moves,
 * deletes or leaves each. In Settle the string why carries the state: empty means good so far, and
 * text is the reason that ends up in the log.
 */
#include "src/game/album/AlbumRecovery.h"

#include <sys/stat.h>

#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/render/Texture2D.h"
#include "engine/services/DataFile.h"
#include "engine/services/SafeFile.h"
#include "src/game/album/Galerie.h"
#include "src/game/album/ScreenShoot_overview.h"

namespace Corvale::Fablewick {

namespace fs = std::filesystem;

namespace {
constexpr std::string_view kPart = ".png.part";

// "<36-character GUID>.png.part": only what the camera writes is touched.
bool IsPartName(const std::string& name) {
  // The suffix has 9 characters, so a matching name has exactly 45.
  if (name.size() != 36 + kPart.size() || name.compare(36, kPart.size(), kPart) != 0) return false;
  for (std::size_t i = 0; i < 36; ++i) {
    const char c = name[i];
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    // Hex digits must be lower case; a name with capitals is not recognised and its file stays
    // untouched.
    if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// A file that cannot be read, or is over the size limit, counts as different.
bool SameBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint8_t> other;
  std::string why;
  return engine::DataFile::Read(file.string(), Galerie::kMaxFileBytes, other, why) ==
             engine::DataFile::Result::Read &&
         other == bytes;
}

void Settle(const fs::path& part, const fs::path& album) {
  std::vector<std::uint8_t> bytes;
  std::string why;
  const auto read = engine::DataFile::Read(part.string(), Galerie::kMaxFileBytes, bytes, why);
  if (read == engine::DataFile::Result::Read) {
    engine::Texture2D probe(2, 2, part.string());
    if (probe.LoadImage(bytes, why)) why.clear();
  } else if (read == engine::DataFile::Result::Unreadable) {
    // A failed read says nothing about the picture itself, so the file is kept rather than deleted
    // as damaged.
    engine::Debug::LogError("Galerie: a picture left half-saved, " + part.string() +
                            ", cannot be read (" + why + "); it is left where it is");
    return;
  }
  if (!why.empty()) {
    std::error_code ec;
    fs::remove(part, ec);
    engine::Debug::LogError(
        "Galerie: a picture left half-saved by an earlier run, " + part.string() +
        ", is damaged (" + why + ")" +
        (ec ? "; it could not be deleted: " + ec.message() : std::string("; it was deleted")));
    return;
  }
  std::error_code ec;
  fs::create_directories(album, ec);
  fs::path to = album / part.stem();  // "<GUID>.png"
  // The first attempt uses the picture's own name, the other seven a new GUID each.
  for (int attempt = 0; attempt < 8; ++attempt) {
    if (attempt > 0) to = album / (ScreenShoot_overview::NewGuid() + ".png");
    // symlink_status looks at the name itself, so even a link that leads nowhere counts as taking
    // it.
    if (attempt == 0 && fs::exists(fs::symlink_status(to, ec)) && SameBytes(to, bytes)) {
      fs::remove(part, ec);
      engine::Debug::Log("Galerie: a picture left half-saved, " + part.string() +
                         ", was already in the album; the copy was deleted");
      return;
    }
    why = engine::SafeFile::MoveNew(part, to);
    if (why.empty()) {
      engine::Debug::Log(
          "Galerie: a picture left half-saved by an earlier run was put in the "
          "album as " +
          to.filename().string());
      return;
    }
    // If the target name is still free, the move failed for a reason that another name would not
    // cure; if it is taken, the next attempt tries a new one.
    if (!fs::exists(fs::symlink_status(to, ec))) break;  // failed for another reason
  }
  engine::Debug::LogError("Galerie: a picture left half-saved, " + part.string() +
                          ", could not be put in the album (" + why + "); it is left where it is");
}
}  // namespace

void RecoverHalfSavedPictures(const std::string& dataFolder) {
  static std::mutex mutex;
  static std::set<std::string> done;
  {
    std::lock_guard lock(mutex);
    // The folder is marked before the work starts, so a second caller returns at once, even while
    // the first is still settling.
    if (!done.insert(dataFolder).second) return;
  }
  std::error_code ec;
  // The list is completed first because Settle removes and moves files out of the folder being
  // walked.
  std::vector<fs::path> parts;
  for (fs::directory_iterator it(dataFolder, ec), end; !ec && it != end; it.increment(ec)) {
    struct stat st {};
    // lstat does not follow links, so a link with a matching name is passed over.
    if (IsPartName(it->path().filename().string()) && ::lstat(it->path().c_str(), &st) == 0 &&
        S_ISREG(st.st_mode))
      parts.push_back(it->path());
  }
  for (const fs::path& p : parts) Settle(p, fs::path(dataFolder) / "album");
}

}  // namespace Corvale::Fablewick

/*
 * Both WriteFile forms and TryWriteFile end in TryReplace, which replaces the whole file and
 * returns the reason for a failure as text. Replace adds the logging on top; TryWriteFile skips
 * it, so its caller decides what to report.
 */
#include "src/promotion/FileHandler.h"

#include <string_view>

#include "engine/core/Debug.h"
#include "engine/services/AtomicFile.h"
#include "engine/services/DataFile.h"

namespace Corvale::Tools {
namespace {

// The cache holds pictures and short clips; nothing near this size is ours.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

// "" or why the file could not be written; logs nothing.
std::string TryReplace(const std::string& file, const char* data, std::size_t size) {
  std::string why;
  if (engine::AtomicFile::Write(file, std::string_view(data, size), &why)) return "";
  return "cannot write the file " + file + ": " + why;
}

bool Replace(const std::string& file, const char* data, std::size_t size) {
  std::string why = TryReplace(file, data, size);
  if (why.empty()) return true;
  // The reason starts with "cannot"; as a log line of its own it gets a capital. It is not empty
  // here, so index 0 exists.
  why[0] = 'C';
  engine::Debug::LogError(why);
  return false;
}

}  // namespace

bool FileHandler::WriteFile(const std::string& file, const std::string& text, bool append) {
  if (!append) return Replace(file, text.data(), text.size());
  // Appending rewrites the file: the old content and text go out together in one atomic write. A
  // missing file reads as "", so the result is then text alone.
  std::string all = ReadFile(file) + text;
  return Replace(file, all.data(), all.size());
}

std::string FileHandler::TryWriteFile(const std::string& file,
                                      const std::vector<std::uint8_t>& datas) {
  return TryReplace(file, reinterpret_cast<const char*>(datas.data()), datas.size());
}

bool FileHandler::WriteFile(const std::string& file, const std::vector<std::uint8_t>& datas) {
  return Replace(file, reinterpret_cast<const char*>(datas.data()), datas.size());
}

std::string FileHandler::ReadFile(const std::string& file) {
  std::string text, why;
  if (engine::DataFile::Read(file, kMaxFileBytes, text, why) != engine::DataFile::Result::Read)
    return "";
  return text;
}

}  // namespace Corvale::Tools

#include "src/promotion/FileHandler.h"

#include <string_view>

#include "engine/core/Debug.h"
#include "engine/services/AtomicFile.h"
#include "engine/services/DataFile.h"

namespace Corvale::Tools {
namespace {

// The cache holds pictures and short clips; nothing near this size is ours.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

bool Replace(const std::string& file, const char* data, std::size_t size) {
  std::string why;
  if (engine::AtomicFile::Write(file, std::string_view(data, size), &why)) return true;
  engine::Debug::LogError("Cannot write the file " + file + ": " + why);
  return false;
}

}  // namespace

bool FileHandler::WriteFile(const std::string& file, const std::string& text, bool append) {
  if (!append) return Replace(file, text.data(), text.size());
  std::string all = ReadFile(file) + text;
  return Replace(file, all.data(), all.size());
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

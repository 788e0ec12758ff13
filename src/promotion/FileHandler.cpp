#include "src/promotion/FileHandler.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Debug.h"

namespace Corvale::Tools {
namespace {

// "" or why the file could not be written; logs nothing.
std::string TryReplace(const std::string& file, const char* data, std::size_t size) {
  const std::string tmp = file + ".part" + std::to_string(getpid());
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    out.flush();
    if (!out) {
      out.close();
      std::remove(tmp.c_str());
      return "cannot write the file " + file;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    std::remove(tmp.c_str());
    return "cannot write the file " + file + ": " + ec.message();
  }
  return "";
}

bool Replace(const std::string& file, const char* data, std::size_t size) {
  std::string why = TryReplace(file, data, size);
  if (why.empty()) return true;
  why[0] = 'C';
  engine::Debug::LogError(why);
  return false;
}

}  // namespace

bool FileHandler::WriteFile(const std::string& file, const std::string& text, bool append) {
  if (!append) return Replace(file, text.data(), text.size());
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
  std::ifstream in(file, std::ios::binary);
  if (!in) return "";
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace Corvale::Tools

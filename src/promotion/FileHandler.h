#pragma once
// FileHandler: the small file operations of the download cache. Writes are
// atomic (AtomicFile), so a reader (or a run killed mid-write) sees the old
// file whole or the new one whole; reads go through the data folder's guarded
// reader (DataFile): a regular file only, of a sane size.
#include <cstdint>
#include <string>
#include <vector>

namespace Corvale::Tools {

class FileHandler {
 public:
  /// Writes text (UTF-8) as the file's content, after the existing content
  /// when append. False with one error line when the file cannot be written.
  static bool WriteFile(const std::string& file, const std::string& text, bool append);
  /// Makes datas the file's whole content.
  static bool WriteFile(const std::string& file, const std::vector<std::uint8_t>& datas);
  /// The same without a line: "" on success, else why not.
  static std::string TryWriteFile(const std::string& file, const std::vector<std::uint8_t>& datas);
  /// The whole file as text; "" when it does not exist, cannot be read, is
  /// not a regular file or is far too large.
  static std::string ReadFile(const std::string& file);
};

}  // namespace Corvale::Tools

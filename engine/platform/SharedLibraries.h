#pragma once
// SharedLibraries: system libraries opened on first use (dlopen) instead of
// at every start, and the functions found in them. Opened libraries stay open
// for the life of the process: what was found in them is kept in statics.
// Used by the video, network and archive back ends, each with its own table
// of functions.
#include <initializer_list>
#include <string>
#include <vector>

namespace engine {

class SharedLibraries {
 public:
  /// Opens sonames in order (dependencies first); false with why ("the <what>
  /// cannot be loaded (...)") when one cannot be opened.
  bool Open(std::initializer_list<const char*> sonames, const char* what, std::string& why);
  /// The symbol from the first opened library that has it, or null.
  void* Find(const char* symbol) const;

 private:
  std::vector<void*> handles_;
};

}  // namespace engine

#pragma once
// SharedLibraries: system libraries opened on first use (dlopen) instead of
// at every start, and the functions found in them. Opened libraries stay open
// for the life of the process, and what was found in them is never freed
// (LoadOnce).
// Used by the video, network and archive back ends, each with its own table
// of functions.
#include <initializer_list>
#include <memory>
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

/// What loading a library's table of functions gave: the table, or why not.
template <class Lib>
struct LoadedLibrary {
  std::unique_ptr<Lib> library;
  std::string why;
};

/// Runs load on the first call (thread-safe) and keeps what it gave for good:
/// a detached worker may still be calling into the library while the process
/// exits, after static destructors have run. Null, with why, when it failed.
template <class Lib>
const Lib* LoadOnce(LoadedLibrary<Lib> (*load)(), std::string& why) {
  static const LoadedLibrary<Lib>* loaded = new LoadedLibrary<Lib>(load());
  if (!loaded->library) why = loaded->why;
  return loaded->library.get();
}

}  // namespace engine

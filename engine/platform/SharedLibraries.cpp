#include "engine/platform/SharedLibraries.h"

#include <dlfcn.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FABLEWICK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(FABLEWICK_ASAN)
// Sanitizer builds unload no library, whoever opened it. The leak checker
// reads every library's data and thread-local storage at exit: a library
// unloaded before (a GL driver probed and dropped by the GL loader) leaves a
// stale thread-local range that crashes it, and what that library's globals
// held is reported as leaked from an unknown module. The executable's
// dlclose comes first for every library (exported at link time).
extern "C" int dlclose(void*) {
  return 0;
}

// The sanitizer runtime's __tls_get_addr hook (GCC 13 and older) takes a
// thread-local block that malloc happens to place 16 bytes past a page start
// for an old glibc's header, and reads a made-up range before it; the leak
// checker's tracer then crashes at exit, a few runs in ten with Mesa's
// threads. This glibc keeps such blocks on the heap, reachable from the
// thread's own storage, so the leak checker still scans them without the hook.
extern "C" const char* __asan_default_options() {
  return "intercept_tls_get_addr=0";
}
#endif

namespace engine {

bool SharedLibraries::Open(std::initializer_list<const char*> sonames, const char* what,
                           std::string& why) {
#ifdef FABLEWICK_NO_SHARED_LIBRARIES
  (void)sonames;
  why = std::string("the ") + what + " is not part of this build";
  return false;
#endif
  for (const char* name : sonames) {
    void* h = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!h) {
      const char* e = dlerror();
      why = std::string("the ") + what + " cannot be loaded (" + (e ? e : name) + ")";
      return false;
    }
    handles_.push_back(h);  // never closed: see the header
  }
  return true;
}

void* SharedLibraries::Find(const char* symbol) const {
  for (void* h : handles_)
    if (void* p = dlsym(h, symbol)) return p;
  return nullptr;
}

}  // namespace engine

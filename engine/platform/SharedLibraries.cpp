#include "engine/platform/SharedLibraries.h"

#include <dlfcn.h>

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

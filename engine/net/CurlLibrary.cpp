#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

#include <memory>

namespace engine {

namespace {

// The soname of libcurl's stable ABI (unchanged since 7.16).
constexpr const char* kSoname = "libcurl.so.4";

struct Loaded {
  std::unique_ptr<CurlLibrary> library;
  std::string why;
};

Loaded LoadAll() {
  Loaded out;
  void* h = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);  // kept for the life of the process
  if (!h) {
    const char* e = dlerror();
    out.why = std::string("the network library cannot be loaded (") + (e ? e : kSoname) + ")";
    return out;
  }
  auto lib = std::make_unique<CurlLibrary>();
#define FABLEWICK_CURL_FIND(name)                                                  \
  lib->name = reinterpret_cast<decltype(&::curl_##name)>(dlsym(h, "curl_" #name)); \
  if (!lib->name) {                                                                \
    out.why = "the network library has no function curl_" #name;                   \
    return out;                                                                    \
  }
  FABLEWICK_CURL_FUNCTIONS(FABLEWICK_CURL_FIND)
#undef FABLEWICK_CURL_FIND
  // Once, before any transfer (it is not thread-safe); the static's
  // initialisation is.
  if (CURLcode rc = lib->global_init(CURL_GLOBAL_DEFAULT); rc != CURLE_OK) {
    out.why = std::string("the network library cannot start (") + lib->easy_strerror(rc) + ")";
    return out;
  }
  out.library = std::move(lib);
  return out;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get(std::string& why) {
  static const Loaded loaded = LoadAll();
  if (!loaded.library) why = loaded.why;
  return loaded.library.get();
}

}  // namespace engine

/*
 * Fills a table of libcurl function pointers from the shared library and initialises libcurl.
 * CurlLibrary::Get hands LoadAll to LoadOnce, and callers then make their libcurl calls through
 * the table.
 */
#include "engine/net/CurlLibrary.h"

#include <memory>

#include "engine/platform/SharedLibraries.h"

namespace engine {

namespace {

// The soname of libcurl's stable ABI (unchanged since 7.16).
constexpr const char* kSoname = "libcurl.so.4";

using Loaded = LoadedLibrary<CurlLibrary>;

Loaded LoadAll() {
  Loaded out;
  SharedLibraries libs;
  if (!libs.Open({kSoname}, "network library", out.why)) return out;
  auto lib = std::make_unique<CurlLibrary>();
// Expands once per listed function, taking each pointer's type from curl.h. The first missing
// symbol returns with why set and library still null.
#define FABLEWICK_CURL_FIND(name)                                                   \
  lib->name = reinterpret_cast<decltype(&::curl_##name)>(libs.Find("curl_" #name)); \
  if (!lib->name) {                                                                 \
    out.why = "the network library has no function curl_" #name;                    \
    return out;                                                                     \
  }
  FABLEWICK_CURL_FUNCTIONS(FABLEWICK_CURL_FIND)
#undef FABLEWICK_CURL_FIND
  // Once, before any transfer (it is not thread-safe); the static's
  // initialisation is.
  if (CURLcode rc = lib->global_init(CURL_GLOBAL_DEFAULT); rc != CURLE_OK) {
    // easy_strerror can be called here because the lookups above have all succeeded.
    out.why = std::string("the network library cannot start (") + lib->easy_strerror(rc) + ")";
    return out;
  }
  // Handed over last, so a non-null library means complete and initialised.
  out.library = std::move(lib);
  return out;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get(std::string& why) {
  return LoadOnce(&LoadAll, why);
}

}  // namespace engine

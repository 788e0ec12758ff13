/*
 * Loads libzip at run time and fills a table of its functions, which Get hands out complete or not
 * at all.
 */
#include "engine/bundle/ZipLibrary.h"

#include <memory>

#include "engine/platform/SharedLibraries.h"

namespace engine {

namespace {

constexpr const char* kSoname = "libzip.so.4";

using Loaded = LoadedLibrary<ZipLibrary>;

Loaded LoadAll() {
  Loaded out;
  SharedLibraries libs;
  if (!libs.Open({kSoname}, "archive library", out.why)) return out;
  auto lib = std::make_unique<ZipLibrary>();
#define FABLEWICK_ZIP_FIND(name)                                                  \
  lib->name = reinterpret_cast<decltype(&::zip_##name)>(libs.Find("zip_" #name)); \
  if (!lib->name) {                                                               \
    out.why = "the archive library has no function zip_" #name;                   \
    return out;                                                                   \
  }
  // Expands to one lookup and test for each listed function. The first one missing returns while
  // out.library is still unset, so a partly filled table never gets out.
  FABLEWICK_ZIP_FUNCTIONS(FABLEWICK_ZIP_FIND)
#undef FABLEWICK_ZIP_FIND
  out.library = std::move(lib);
  return out;
}

}  // namespace

const ZipLibrary* ZipLibrary::Get(std::string& why) {
  return LoadOnce(&LoadAll, why);
}

}  // namespace engine

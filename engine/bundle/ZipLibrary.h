#pragma once
// ZipLibrary: the libzip functions the asset bundles call, loaded from the
// shared library when the first bundle is read or written. Linked into the
// game, libzip and its dependencies (OpenSSL's libcrypto among them) were
// loaded and relocated at every start, for bundles few sessions open.
#include <zip.h>

#include <string>

#define FABLEWICK_ZIP_FUNCTIONS(X) \
  X(close)                         \
  X(discard)                       \
  X(error_fini)                    \
  X(error_init)                    \
  X(error_strerror)                \
  X(fclose)                        \
  X(file_add)                      \
  X(file_strerror)                 \
  X(fopen_index)                   \
  X(fread)                         \
  X(get_num_entries)               \
  X(name_locate)                   \
  X(open)                          \
  X(open_from_source)              \
  X(source_buffer)                 \
  X(source_buffer_create)          \
  X(source_free)                   \
  X(stat_index)                    \
  X(stat_init)                     \
  X(strerror)

namespace engine {

class ZipLibrary {
 public:
  /// The functions, loaded by the first call; null with why set when the
  /// library or one of the functions cannot be found (every call answers the same).
  static const ZipLibrary* Get(std::string& why);

#define FABLEWICK_ZIP_MEMBER(name) decltype(&::zip_##name) name = nullptr;
  FABLEWICK_ZIP_FUNCTIONS(FABLEWICK_ZIP_MEMBER)
#undef FABLEWICK_ZIP_MEMBER
};

}  // namespace engine

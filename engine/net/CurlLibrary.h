#pragma once
// CurlLibrary: the libcurl functions the web requests, the FTP helper and the
// promotion's downloads call, loaded from the shared library on first use.
// Linked into the game, libcurl and its TLS, LDAP, Kerberos and IDN
// dependencies (some 25 libraries) were loaded and relocated at every start,
// for transfers most sessions never make.
#include <curl/curl.h>

#include <string>

#define FABLEWICK_CURL_FUNCTIONS(X) \
  X(easy_cleanup)                   \
  X(easy_getinfo)                   \
  X(easy_init)                      \
  X(easy_perform)                   \
  X(easy_setopt)                    \
  X(easy_strerror)                  \
  X(easy_unescape)                  \
  X(free)                           \
  X(global_init)                    \
  X(share_cleanup)                  \
  X(share_init)                     \
  X(share_setopt)                   \
  X(slist_append)                   \
  X(slist_free_all)

namespace engine {

class CurlLibrary {
 public:
  /// The functions, loaded and libcurl initialised by the first call; null with
  /// why set when the library or one of the functions cannot be found (every
  /// call answers the same).
  static const CurlLibrary* Get(std::string& why);

  // Named without the "curl_" prefix: libcurl's headers make macros of some.
#define FABLEWICK_CURL_MEMBER(name) decltype(&::curl_##name) name = nullptr;
  FABLEWICK_CURL_FUNCTIONS(FABLEWICK_CURL_MEMBER)
#undef FABLEWICK_CURL_MEMBER
};

}  // namespace engine

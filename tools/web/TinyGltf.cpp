// The implementation of tinygltf (a header-only library) for the browser
// build, with stb's image reader and writer it calls by default; the desktop
// build links Debian's libtinygltf instead.
#define TINYGLTF_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <tiny_gltf.h>

# The third-party libraries of the browser build, as the targets the desktop
# build gets from find_package and pkg-config, from the prefix that
# tools/web/build-deps.sh fills (static WebAssembly libraries and copies of
# header-only Debian headers). OpenAL and GLES 3 are emscripten's own (Web
# Audio, WebGL 2); there is no SDL: the browser platform talks to the page.
set(FABLEWICK_WEB_PREFIX "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Prefix of the third-party libraries built for WebAssembly")
set(_p "${FABLEWICK_WEB_PREFIX}")
if(NOT EXISTS "${_p}/lib/libfreetype.a")
  message(FATAL_ERROR "No WebAssembly libraries under ${_p}: run ./web (tools/web/build-deps.sh)")
endif()

function(fablewick_web_library target)
  cmake_parse_arguments(A "" "" "LIBS;INCLUDES;DEFINES" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(l IN LISTS A_LIBS)
    list(APPEND libs "${_p}/lib/lib${l}.a")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}"
                                             INTERFACE_INCLUDE_DIRECTORIES "${A_INCLUDES}"
                                             INTERFACE_COMPILE_DEFINITIONS "${A_DEFINES}")
endfunction()

fablewick_web_library(Threads::Threads)
fablewick_web_library(glm::glm INCLUDES "${_p}/include")
fablewick_web_library(nlohmann_json::nlohmann_json INCLUDES "${_p}/include")
fablewick_web_library(simdjson::simdjson LIBS simdjson INCLUDES "${_p}/include")
fablewick_web_library(PNG::PNG LIBS png16 z INCLUDES "${_p}/include")
fablewick_web_library(Freetype::Freetype LIBS freetype INCLUDES "${_p}/include/freetype2")
fablewick_web_library(OpenAL::OpenAL)
fablewick_web_library(PkgConfig::BULLET LIBS BulletSoftBody BulletDynamics BulletCollision LinearMath
                      INCLUDES "${_p}/include/bullet")
fablewick_web_library(PkgConfig::SNDFILE LIBS sndfile INCLUDES "${_p}/include")
set(BOX2D_LIBRARY "${_p}/lib/libbox2d.a")
# tinygltf is one header; its implementation is compiled here once.
add_library(fablewick_tinygltf STATIC "${PROJECT_SOURCE_DIR}/tools/web/TinyGltf.cpp")
target_include_directories(fablewick_tinygltf PUBLIC "${_p}/include" "${_p}/include/stb")
set(TINYGLTF_LIBRARY fablewick_tinygltf)
# The promotion's libraries (libcurl, libzip, FFmpeg) are loaded at run time
# and are not in the browser: their headers only, so the code compiles and
# stays inert (the loader refuses them).
set(CURL_INCLUDE_DIRS "${_p}/include/promotion")
set(LIBZIP_INCLUDE_DIRS "${_p}/include/promotion")
set(FFMPEG_INCLUDE_DIRS "${_p}/include/promotion")
set(FABLEWICK_PLATFORM_LIBRARIES)

# C++ exceptions as WebAssembly exceptions (the code catches some); Release
# code otherwise as on the desktop.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# Optimised for size: the program is downloaded at every first visit, and -Os
# code is a quarter smaller than -O3's for a frame cost still far inside the
# goal (docs/web.md, "Figures").
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG")
add_link_options(-Os)

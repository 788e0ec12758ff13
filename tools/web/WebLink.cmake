# How the browser build's program is linked: WebGL 2 only, Web Audio through
# emscripten's OpenAL, IndexedDB for the data folder, the content packed into
# fablewick.data beside fablewick.js and fetched with the page (the CJK and
# Cyrillic fonts are left out and fetched on their own: site/pre.js), and the page's hooks.
set(_web "${PROJECT_SOURCE_DIR}/site")
target_link_options(fablewick PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=1048576
  -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1
  -sEXPORTED_FUNCTIONS=_main,_fablewick_stats,_fablewick_stats_reset
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  -lopenal -lidbfs.js
  "SHELL:--pre-js ${_web}/pre.js"
  "SHELL:--preload-file ${FABLEWICK_CONTENT_DIR}@/content"
  "SHELL:--exclude-file *DroidSansFallbackFull.ttf"
  "SHELL:--exclude-file *DejaVuSans.ttf")
# The pack is made by the link: a changed content file links again.
file(GLOB_RECURSE _content CONFIGURE_DEPENDS "${FABLEWICK_CONTENT_DIR}/*")
set_property(TARGET fablewick APPEND PROPERTY LINK_DEPENDS "${_web}/pre.js" ${_content})

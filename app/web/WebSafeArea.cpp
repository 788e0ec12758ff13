// Browser build: the page hands the screen's safe-area insets to the engine.
// site/app.js reads CSS env(safe-area-inset-*) and calls this, in the
// canvas's pixels, at start and after every resize or turn of the phone.
#include <emscripten/emscripten.h>

#include "engine/render/Screen.h"

extern "C" EMSCRIPTEN_KEEPALIVE void fablewick_safe_area(float left, float top, float right,
                                                         float bottom) {
  engine::Screen::SetSafeInsets(left, top, right, bottom);
}

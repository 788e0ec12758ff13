#pragma once
// The game's command line. One table of options (in Options.cpp) drives both
// the parsing and the --help text; an option is added there and nowhere else.
#include <cstdint>
#include <optional>
#include <string>

#include "src/game/flow/GameQuality.h"

namespace fablewick {

struct Options {
  std::string scene = "Start";
  bool headless = false;
  int frames = -1;  // -1: until the game quits (headless: 120, or the replay's length)
  std::string screenshot;
  int width = 1280, height = 720;
  // The screen's safe-area insets in pixels: left, top, right, bottom.
  int safeInsets[4] = {0, 0, 0, 0};
  int msaa = Corvale::Fablewick::GameQuality::kNotChosen;
  int fps = -1;  // the frame cap; -1: the game's target frame rate, 0: uncapped
  std::optional<std::string> data, content, lang;
  bool dev = false;
  bool saveEveryFrame = false;
  bool stats = false;
  std::string record, replay;
  std::optional<std::uint32_t> seed;  // none: the replay's own, else a new one
  std::string audioOut;
  bool help = false;
};

/// Reads the command line into `options`. Returns the exit code when the
/// program must stop at once: 0 after --help (printed), 2 after one line on
/// stderr for a bad option or value (an unknown option also prints --help).
std::optional<int> ParseOptions(int argc, char** argv, Options& options);

/// Applies the options that set the application's state (language, developer
/// mode, saving every frame); the folders are checked by the caller.
void ApplyApplicationOptions(const Options& options);

/// A command-line value shown in a message: control characters escaped, so a
/// value cannot forge a line of the log.
std::string Shown(const std::string& s);

}  // namespace fablewick

/*
 * Reads the command line through a table in which an option carries its name, its help and a
 * function that checks a value and stores it in Options. ParseOptions looks up an argument,
 * fetches the value if the option takes one and runs that function; PrintHelp walks the same
 * table. The function returns an empty string on success, or words that ParseOptions prints after
 * the option's name. Settings that belong to the application are applied in a separate step, once
 * parsing has succeeded.
 */
#include "app/Options.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "engine/services/Application.h"
#include "src/game/progress/LevelProgress.h"

namespace fablewick {
namespace {

using Corvale::Fablewick::GameQuality;

// Checks an option's value and takes it into the options. Returns "" or what
// is wrong, worded to follow the option's name ("needs a number, not 'x'").
using Take = std::function<std::string(Options&, const std::string& value)>;

// The argument field does two jobs: it is the placeholder in the help, and being non-null it tells
// ParseOptions to consume the next word.
struct Option {
  const char* name;
  const char* argument;  // nullptr: a switch, which takes no value
  const char* help;      // further lines, after '\n', are indented under the first
  Take take;
};

// A whole number in [lo, 1000000], or why not.
std::string ReadNumber(const std::string& s, int lo, int& out) {
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (s.empty() || *end || v < lo || v > 1000000) return "needs a number, not '" + Shown(s) + "'";
  out = static_cast<int>(v);
  return {};
}

// Captures a pointer to a member, not an Options object, so the table can be built before main has
// any options to fill.
Take Text(std::string Options::*field) {
  return [field](Options& o, const std::string& v) {
    o.*field = v;
    return std::string();
  };
}
// The optional keeps "not given" apart from "given but empty", so the caller can refuse an empty
// folder name instead of using the default.
Take Given(std::optional<std::string> Options::*field) {
  return [field](Options& o, const std::string& v) {
    o.*field = v;
    return std::string();
  };
}
Take Switch(bool Options::*field) {
  return [field](Options& o, const std::string&) {
    o.*field = true;
    return std::string();
  };
}
// The lower bound also keeps a typed value off the -1 that marks frames and fps as not given.
Take Number(int Options::*field, int lo) {
  return [field, lo](Options& o, const std::string& v) { return ReadNumber(v, lo, o.*field); };
}

std::string TakeMsaa(Options& o, const std::string& v) {
  // The number is stored before the sample count is checked, so a refused 3 is already in o.msaa.
  // Options must not be used after an error.
  if (std::string why = ReadNumber(v, 0, o.msaa); !why.empty()) return why;
  if (!GameQuality::IsSampleCount(o.msaa)) return "takes 0, 1, 2, 4 or 8, not '" + Shown(v) + "'";
  return {};
}

std::string TakeSeed(Options& o, const std::string& v) {
  char* end = nullptr;
  // Library calls set errno but do not clear it, so an old error would otherwise look like an
  // overflow here.
  errno = 0;
  unsigned long long n = std::strtoull(v.c_str(), &end, 10);
  // strtoull accepts a minus sign and wraps the result, hence the test for a leading '-'.
  if (v.empty() || *end || v[0] == '-' || errno || n > UINT32_MAX)
    return "needs a whole number from 0 to 4294967295, not '" + Shown(v) + "'";
  o.seed = static_cast<std::uint32_t>(n);
  return {};
}

std::string TakeSize(Options& o, const std::string& v) {
  // Splits at the first 'x': 1920x1080 gives 1920 and 1080, while in 800x600x2 the second part is
  // "600x2", which ReadNumber refuses.
  auto x = v.find('x');
  if (x == std::string::npos) return "needs WxH, not '" + Shown(v) + "'";
  if (std::string why = ReadNumber(v.substr(0, x), 16, o.width); !why.empty()) return why;
  if (std::string why = ReadNumber(v.substr(x + 1), 16, o.height); !why.empty()) return why;
  if (o.width > 8192 || o.height > 8192) return "is at most 8192x8192";
  return {};
}

std::string TakeSafeArea(Options& o, const std::string& v) {
  std::size_t at = 0;
  for (int i = 0; i < 4; ++i) {
    // The fourth part runs to the end of the text, so a fifth value leaves a comma in it and
    // ReadNumber refuses it. For "0,47,0,34" the parts end at 1, 4, 6 and 9.
    std::size_t comma = i < 3 ? v.find(',', at) : v.size();
    if (comma == std::string::npos) return "needs L,T,R,B, not '" + Shown(v) + "'";
    if (std::string why = ReadNumber(v.substr(at, comma - at), 0, o.safeInsets[i]); !why.empty())
      return why;
    at = comma + 1;
  }
  return {};
}

// The help lists the options in this order. An entry with an argument name needs a function that
// reads the value; a switch has nullptr there and gets an empty one.
const Option kOptions[] = {
    {"--scene", "NAME", "scene to open (default: the first scene, \"Start\")",
     Text(&Options::scene)},
    {"--headless", nullptr, "no window: render offscreen (fixed 1/60 s steps)",
     Switch(&Options::headless)},
    {"--frames", "N", "stop after N frames (headless default: 120)", Number(&Options::frames, 1)},
    {"--screenshot", "FILE.png", "save the last frame as a PNG", Text(&Options::screenshot)},
    {"--size", "WxH", "window or offscreen size in pixels (default 1280x720)", TakeSize},
    {"--safe-area", "L,T,R,B",
     "the screen's safe-area insets in pixels (left, top, right,\n"
     "bottom), as a phone's notch and home bar leave it",
     TakeSafeArea},
    {"--msaa", "N",
     "samples per pixel of the screen: 0 or 1 (off), 2, 4 or 8\n"
     "(default: 4 for the game's scenes, those on the scene\n"
     "list; off for other scenes, such as Demo)",
     TakeMsaa},
    {"--fps", "N",
     "cap the window at N frames a second (0: uncapped, for\n"
     "measuring; default: the game's target frame rate)",
     Number(&Options::fps, 0)},
    {"--data", "DIR", "persistent data folder (default: the user's pref path)",
     Given(&Options::data)},
    {"--content", "DIR", "authored content folder", Given(&Options::content)},
    {"--lang", "CODE", "device language as a locale code (e.g. fr, zh_TW)", Given(&Options::lang)},
    {"--dev", nullptr, "developer mode (isEditor)", Switch(&Options::dev)},
    {"--save-every-frame", nullptr, "with --dev: save the level's progress on every frame",
     Switch(&Options::saveEveryFrame)},
    {"--stats", nullptr,
     "at exit print one JSON line: time to first frame, frames,\n"
     "mean/p99 CPU ms per frame (update and render), peak memory",
     Switch(&Options::stats)},
    {"--record", "FILE.json", "write every input event of the session", Text(&Options::record)},
    {"--replay", "FILE.json", "feed a recorded session back as platform events",
     Text(&Options::replay)},
    {"--seed", "N",
     "seed the random source with N, so a replay repeats its\n"
     "pixels (default: the seed a replay was recorded with,\n"
     "else a new one; --record writes the seed down)",
     TakeSeed},
    {"--audio-out", "FILE.wav", "write the sound mix to a WAV file (instead of the speakers)",
     Text(&Options::audioOut)},
    {"--help", nullptr, "this text", Switch(&Options::help)},
};

void PrintHelp() {
  constexpr int kColumn = 21;  // the width of the longest "--name ARGUMENT"
  std::string text = "usage: fablewick [options]";
  for (const Option& opt : kOptions) {
    std::string left = opt.name;
    if (opt.argument) left += std::string(" ") + opt.argument;
    // Pads to the column but never cuts: a longer name would push its own help text to the right.
    left.resize(std::max<std::size_t>(left.size(), kColumn), ' ');
    text += "\n  " + left + " ";
    // A line break in the help is followed by 24 spaces (2 + 21 + 1), which puts the next line
    // under the first.
    for (const char* c = opt.help; *c; ++c)
      text += *c == '\n' ? "\n" + std::string(2 + kColumn + 1, ' ') : std::string(1, *c);
  }
  std::puts(text.c_str());
}

// The result points into the static table, so it stays valid; nullptr means no such option.
const Option* Find(const std::string& name) {
  for (const Option& opt : kOptions)
    if (name == opt.name) return &opt;
  return nullptr;
}

}  // namespace

std::string Shown(const std::string& s) {
  std::string out;
  for (char c : s) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative, and UTF-8 text
    // would be escaped too. A newline becomes \x0a.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(c));
      out += buf;
    } else {
      out += c;
    }
  }
  return out;
}

// Works from left to right and stops at the first error, with earlier options already stored. A
// repeated option overwrites its earlier value.
std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const Option* opt = Find(a == "-h" ? "--help" : a);
    if (!opt) {
      std::fprintf(stderr, "fablewick: unknown option %s\n", Shown(a).c_str());
      PrintHelp();
      return 2;
    }
    std::string value;
    if (opt->argument) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "fablewick: %s needs a value\n", Shown(a).c_str());
        return 2;
      }
      // The next word is taken as it is, even if it looks like an option: "--scene --dev" names a
      // scene "--dev".
      value = argv[++i];
    }
    if (std::string why = opt->take(o, value); !why.empty()) {
      std::fprintf(stderr, "fablewick: %s %s\n", opt->name, why.c_str());
      return 2;
    }
    // --help answers at once, whatever follows it.
    if (o.help) {
      PrintHelp();
      return 0;
    }
  }
  return std::nullopt;
}

// Touches only what was asked for, so the application keeps its own defaults otherwise.
void ApplyApplicationOptions(const Options& o) {
  if (o.lang) engine::Application::systemLanguage(*o.lang);
  if (o.dev) engine::Application::isEditor(true);
  if (o.saveEveryFrame) Corvale::Fablewick::LevelProgress::SaveEveryFrame(true);
}

}  // namespace fablewick

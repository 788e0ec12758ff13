/*
 * Collects CPU times frame by frame and turns them into one line of JSON at the end. Add stores
 * both times, and its first call also notes how long the process has been running. Print reduces
 * the stored samples to means and 99th percentiles and adds the peak memory.
 */
#include "app/FrameStats.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

namespace fablewick {
namespace {

// Taken as early as static initialisation allows; the process start from
// /proc is preferred (it also counts loading the libraries).
const auto kStaticStart = std::chrono::steady_clock::now();

// Subtracts the start time the kernel recorded from the time since boot; if either can't be had,
// it counts from kStaticStart instead.
double SecondsSinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The command name stands in parentheses and may itself hold spaces or a ')', so fields are
  // counted from the last one.
  auto close = text.rfind(')');
  timespec boot{};
  if (close != std::string::npos && clock_gettime(CLOCK_BOOTTIME, &boot) == 0) {
    // Fields after the command name; starttime is field 22 overall (20th after it).
    std::vector<std::string> f;
    std::size_t p = close + 2;
    while (p < text.size()) {
      auto q = text.find(' ', p);
      f.push_back(text.substr(p, q - p));
      if (q == std::string::npos) break;
      p = q + 1;
    }
    if (f.size() > 19) {
      // The field is in clock ticks since boot: at 100 ticks a second, 250000 is 2500 s.
      double start = std::stod(f[19]) / static_cast<double>(sysconf(_SC_CLK_TCK));
      double now = boot.tv_sec + boot.tv_nsec * 1e-9;
      if (now >= start) return now - start;
    }
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - kStaticStart).count();
}

// Nearest rank, on a sorted copy: for 120 samples and p = 0.99, ceil(118.8) - 1 gives index 118,
// the second largest.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  std::size_t i = static_cast<std::size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1;
  return v[std::min(i, v.size() - 1)];
}

double Mean(const std::vector<double>& v) {
  double s = 0;
  for (double x : v) s += x;
  return v.empty() ? 0 : s / static_cast<double>(v.size());
}

}  // namespace

void FrameStats::Add(double updateMs, double renderMs) {
  updateMs_.push_back(updateMs);
  renderMs_.push_back(renderMs);
  // Negative means not noted yet, so later frames leave the value alone.
  if (firstFrame_ < 0) firstFrame_ = SecondsSinceProcessStart();
}

void FrameStats::Print(int frames) const {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  nlohmann::json j{{"firstFrameMs", firstFrame_ * 1000},
                   {"frames", frames},
                   {"updateCpuMsMean", Mean(updateMs_)},
                   {"updateCpuMsP99", Percentile(updateMs_, 0.99)},
                   {"renderCpuMsMean", Mean(renderMs_)},
                   {"renderCpuMsP99", Percentile(renderMs_, 0.99)},
                   {"peakRssMb", static_cast<double>(ru.ru_maxrss) / 1024.0}};
  std::printf("%s\n", j.dump().c_str());
}

}  // namespace fablewick

/*
 * Keeps one process-wide table of 32 layer names and translates between names, indices and bit
 * masks. Lookups and renames take the table's mutex, so they may come from different threads.
 */
#include "engine/physics/LayerMask.h"

#include <array>
#include <mutex>

#include "engine/core/Debug.h"

namespace engine {
namespace {
constexpr int kFirstUserLayer = 8;

struct Names {
  std::mutex mutex;
  // The entries not listed here start as empty strings, which mark unnamed layers.
  std::array<std::string, 32> names{"Default", "TransparentFX", "Ignore Raycast",
                                    "",        "Water",         "UI"};
};

Names& Table() {
  static Names table;
  return table;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Without this test an empty name would match the first unnamed layer, 3.
  if (name.empty()) return -1;
  auto& t = Table();
  std::lock_guard lock(t.mutex);
  // Names are not required to be unique; the lowest matching layer wins.
  for (int i = 0; i < 32; ++i)
    if (t.names[i] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return {};
  auto& t = Table();
  std::lock_guard lock(t.mutex);
  // Returned as a copy made under the lock, so a later rename cannot affect the caller's string.
  return t.names[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  // "Water" and "UI" give 1 << 4 | 1 << 5 = 48. The lock is taken per name, not for the whole
  // list.
  for (auto n : names)
    if (int l = NameToLayer(n); l >= 0) mask |= 1 << l;
  return mask;
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
  int mask = 0;
  for (auto& n : names)
    if (int l = NameToLayer(n); l >= 0) mask |= 1 << l;
  return mask;
}

bool LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < kFirstUserLayer || layer >= 32) {
    Debug::LogError("LayerMask: layer " + std::to_string(layer) +
                    " cannot be named; project layers are 8 to 31");
    return false;
  }
  auto& t = Table();
  std::lock_guard lock(t.mutex);
  t.names[layer] = std::move(name);
  return true;
}

}  // namespace engine

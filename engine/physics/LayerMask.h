#pragma once
// LayerMask: a set of the 32 layers as a bit mask (bit n = layer n), and the
// layer names. Built-in names: 0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 4 "Water", 5 "UI"; layers 8..31 can be named by the
// project (SetLayerName). Unnamed layers have the name "".
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct LayerMask {
  int value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(int v) : value(v) {}
  constexpr operator int() const { return value; }
  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < 32 && (value & (1 << layer)) != 0;
  }

  /// The layer with this name, or -1.
  static int NameToLayer(std::string_view name);
  /// The name of a layer, or "" for an unnamed or out-of-range one.
  static std::string LayerToName(int layer);
  /// The mask of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
  static int GetMask(const std::vector<std::string>& names);
  /// Names a project layer (8..31); built-in layers keep their names (error line).
  static bool SetLayerName(int layer, std::string name);
};

}  // namespace engine

#pragma once
// MinMaxSlider: a random range as authored with a two-handle slider. limitMin
// and limitMax bound the handles for the author only; min and max are the range.
// Each owner sets its own defaults; every use draws uniformly from [min, max].
namespace Corvale::Tools {

struct MinMaxSlider {
  float limitMin = 0;
  float limitMax = 0;
  float min = 0;
  float max = 0;

  MinMaxSlider() = default;
  MinMaxSlider(float limitMin_, float limitMax_, float min_, float max_)
      : limitMin(limitMin_), limitMax(limitMax_), min(min_), max(max_) {}
};

}  // namespace Corvale::Tools

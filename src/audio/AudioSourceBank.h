#pragma once
// AudioSourceBank: a data asset listing object templates that carry an audio
// source (on the root, or on an object of the template's name). The source's
// authored settings (volume, spatial blend, roll-off) decide how a clip sounds.
#include <memory>
#include <vector>

#include "engine/assets/Template.h"

namespace Corvale::Tools {

class AudioSourceBank {
 public:
  std::vector<std::shared_ptr<engine::Template>> audioSources;
};

}  // namespace Corvale::Tools

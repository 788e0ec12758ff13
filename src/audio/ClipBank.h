#pragma once
// ClipBank: a data asset listing clips, and the kind of audio source its clips
// play on when a request names none.
//
// Content: {"type": "Corvale.Tools.ClipBank", "fields": {"defaultPrefab": {...},
//           "audioClips": ["sounds/pop.wav", ...]}}
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "src/audio/DataEnum_SourceBank.h"

namespace Corvale::Tools {

class ClipBank {
 public:
  DataEnum_SourceBank defaultPrefab;
  std::vector<std::shared_ptr<const engine::AudioClip>> audioClips;
};

}  // namespace Corvale::Tools

#pragma once
// Animation records: what to drive on an event. item is the scene object,
// trigger a parameter name or one of the keywords "enable" / "disable",
// animator the controller (filled in from item on first play when empty), type
// the parameter kind. GameActions::PlayAnimations carries them out.
#include <cstdint>

#include "src/foundation/AnimatorSeam.h"
#include "src/foundation/DataRecords.h"

namespace Corvale::Tools {

struct DataEnum_Animation : DataEnum_Object {
  engine::Ref<Animator> animator;
  /// A parameter kind (AnimatorControllerParameterType numbering); 0 until set.
  std::int32_t type = 0;
  bool forceEnabled = true;
};

/// Carries a second record under the name type, hiding the inherited parameter kind.
struct DataEnum_Animation_Object : DataEnum_Animation {
  DataEnum_Object type;
};

/// Played after delay seconds (a trigger), or at once with delay as the value.
struct DataEnum_Animation_Delayed : DataEnum_Animation {
  float delay = 0;
};

/// Played after a random time in [delay, maxDelay], or at once with a random value.
struct DataEnum_Animation_RandomDelayed : DataEnum_Animation_Delayed {
  float maxDelay = 0;
};

}  // namespace Corvale::Tools

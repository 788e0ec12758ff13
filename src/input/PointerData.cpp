#include "src/input/PointerData.h"

namespace Corvale::Tools {

PointerData::PointerData(engine::Vector2 pos, TypeEvent kind, int id)
    : type(kind), pointerPos(pos), idPointer(id) {
  // A record that no camera ray was cast for reads as a zero ray.
  Ray.origin = engine::Vector3(0);
  Ray.direction = engine::Vector3(0);
}

}  // namespace Corvale::Tools

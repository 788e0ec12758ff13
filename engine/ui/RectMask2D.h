#pragma once
// RectMask2D: clips every graphic below its object to its rectangle (the
// screen-aligned bounds of it), in drawing and in ray casts: a part of a list
// scrolled out of its frame neither shows nor takes pointers. Masks nest by
// intersection.
#include "engine/core/Component.h"

namespace engine {

class RectMask2D : public Behaviour {};

}  // namespace engine

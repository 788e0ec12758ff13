#pragma once
// AnimationEvents: delivers a clip's events to the methods they name.
//
// An event "Boom" reaching an animated object calls the method Boom on every
// component of that object whose type registers a method of that name with
// the TypeRegistry (in component order). The method's argument, if any, is
// taken from the event: intParameter for int and bool, floatParameter for
// float, stringParameter for string. An event nobody receives logs one error
// line per object and function name; a method that throws logs one error
// line and the other receivers still run.
#include "engine/animation/AnimationClip.h"

namespace engine {

class GameObject;

class AnimationEvents {
 public:
  /// Delivers e to go; returns how many methods received it.
  static int Send(GameObject& go, const AnimationEvent& e);
};

}  // namespace engine

#pragma once
// AnimationClip: keyed curves on a scene-object tree, plus events at times.
//
// A curve binds a path below the animated object ("" for the object itself,
// "Arm/Hand" for a descendant), a component type and a property registered in
// AnimatedProperties. Keys hold one value per channel of the property; channels
// a curve leaves out keep the object's own value. Sampling clamps (or wraps,
// for looping clips) the time to [0, length].
//
// Clip JSON:
//   {"name": "Pop", "length": 1.0, "loop": false,
//    "curves": [{"path": "", "type": "Transform", "property": "localScale",
//                "interpolation": "linear" | "smooth" | "constant",
//                "keys": [{"time": 0, "value": [1, 1, 1]},
//                         {"time": 0.5, "value": [2, 2, 2], "inTangent": [0, 0, 0]}]}],
//    "events": [{"time": 0.5, "function": "Boom", "float": 0, "int": 0, "string": ""}]}
// "length" defaults to the last key or event time; a one-channel property may
// give "value" as a plain number.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Json.h"

#include "engine/core/Object.h"

namespace engine {

struct AnimatedProperty;
class ContentReader;
class GameObject;

/// An event of a clip: at time, call functionName on the animated object's components.
struct AnimationEvent {
  float time = 0;
  std::string functionName;
  float floatParameter = 0;
  int intParameter = 0;
  std::string stringParameter;
};

class AnimationClip : public Object {
 public:
  enum class Interpolation { Constant, Linear, Smooth };

  struct Curve {
    std::string path;
    std::string type;
    std::string property;
    Interpolation interpolation = Interpolation::Linear;
    int channels = 1;
    /// Which of the property's channels the keys give (bit i for channel i).
    unsigned channelMask = 1;
    std::vector<float> times;
    /// Per key: channels values, then channels in-tangents, then channels out-tangents.
    std::vector<float> data;
    const AnimatedProperty* target = nullptr;  // null when the property is unknown

    /// Values of the channels at time t (clamped to the keys).
    void Evaluate(float t, float* out) const;
  };

  explicit AnimationClip(std::string name = "Clip");

  /// Builds a clip from JSON; source names the file in error lines. Problems in
  /// single curves or events are logged and skip that piece; a non-object gives null.
  static std::shared_ptr<AnimationClip> FromJson(const engine::Json& j, const std::string& source);
  /// The same, reporting through r at its current pointer (a clip inside a controller).
  static std::shared_ptr<AnimationClip> FromJson(const engine::Json& j, ContentReader& r);
  /// Reads a clip file (a path under the content folder, or absolute); null on failure.
  static std::shared_ptr<AnimationClip> Load(const std::string& path);

  float length() const { return length_; }
  void length(float seconds) { length_ = seconds; }
  bool isLooping() const { return loop_; }
  void isLooping(bool on) { loop_ = on; }
  const std::vector<Curve>& curves() const { return curves_; }
  const std::vector<AnimationEvent>& events() const { return events_; }

  /// Adds a curve; keys are (time, values...) rows of 1 + channels floats.
  void SetCurve(const std::string& path, const std::string& type, const std::string& property,
                const std::vector<std::vector<float>>& keys,
                Interpolation interpolation = Interpolation::Linear);
  void AddEvent(AnimationEvent e);

  /// Poses root's tree at time (seconds; wrapped when looping, else clamped).
  void SampleAnimation(GameObject& root, float time) const;

 private:
  void AddCurve(Curve c);

  float length_ = 0;
  bool loop_ = false;
  bool explicitLength_ = false;
  std::vector<Curve> curves_;
  std::vector<AnimationEvent> events_;
};

}  // namespace engine

/*
 * Builds keyed animation clips from JSON or from direct calls and poses a scene-object tree with
 * them. FromJson and SetCurve both bind a property name through Bind, sort the keys by time, let
 * AutoTangents fill in missing slopes and hand the result to AddCurve. SampleAnimation maps a time
 * into the clip, asks Evaluate for a curve's keyed channels and writes them back through the bound
 * property. Evaluate relies on ascending key times and on the packed key layout, so both must be
 * in place before a curve is stored.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimatedProperties.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/ContentFile.h"
#include "engine/assets/ContentReader.h"
#include "engine/assets/FieldCodec.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/services/Application.h"

namespace engine {
namespace {

using json = engine::Json;

// Position and colour letters share indices, so ".y" and ".g" both mean channel 1. The -1 for
// another letter makes Bind refuse the name.
int ChannelOfSuffix(char c) {
  switch (c) {
    case 'x':
    case 'r':
      return 0;
    case 'y':
    case 'g':
      return 1;
    case 'z':
    case 'b':
      return 2;
    case 'w':
    case 'a':
      return 3;
    default:
      return -1;
  }
}

// Finds the property; "localPosition.y" keys one channel of "localPosition".
const AnimatedProperty* Bind(const std::string& type, const std::string& property, unsigned& mask) {
  // The full name is tried first, so a property registered with a dot in its own name wins over
  // the suffix reading. A property with 3 channels gets the mask 0b111.
  if (const AnimatedProperty* p = AnimatedProperties::Find(type, property)) {
    mask = (1u << p->channels) - 1u;
    return p;
  }
  auto dot = property.rfind('.');
  // The suffix must be exactly one character after the last dot: "localPosition.y" passes,
  // "localPosition.xy" does not.
  if (dot != std::string::npos && dot + 2 == property.size()) {
    int ch = ChannelOfSuffix(property.back());
    const AnimatedProperty* p = AnimatedProperties::Find(type, property.substr(0, dot));
    // The channel must exist on this property, so ".w" is refused on one with three channels. For
    // ".y" the mask becomes 0b010. On failure mask is left as it was, so callers look at the
    // returned pointer first.
    if (p && ch >= 0 && ch < p->channels) {
      mask = 1u << ch;
      return p;
    }
  }
  return nullptr;
}

// A finite number that fits a float (a wider one would be undefined to convert).
bool ReadFloat(const json& v, float& out) {
  if (!v.is_number()) return false;
  double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

// Reads exactly n floats. A plain number is accepted only when n is 1. On failure some leading
// elements of out may already be written, so callers must go by the return value.
bool ReadFloats(const json& v, int n, float* out) {
  if (v.is_number()) return n == 1 && ReadFloat(v, out[0]);
  if (!v.is_array() || static_cast<int>(v.size()) != n) return false;
  for (int i = 0; i < n; ++i)
    if (!ReadFloat(v[i], out[i])) return false;
  return true;
}

// Fills missing tangents: segment slopes for linear keys, neighbour slopes for smooth ones.
void AutoTangents(AnimationClip::Curve& c, const std::vector<bool>& hasIn,
                  const std::vector<bool>& hasOut) {
  const int n = static_cast<int>(c.times.size());
  const int k = c.channels;
  // Each key takes 3 * k floats: values, in-tangents, out-tangents. With k = 3, key 2 starts at
  // 18, its in-tangents at 21 and its out-tangents at 24.
  auto val = [&](int key, int ch) { return c.data[key * 3 * k + ch]; };
  for (int i = 0; i < n; ++i) {
    for (int ch = 0; ch < k; ++ch) {
      // A side with no neighbour, or whose neighbour has the same time, keeps slope 0; the time
      // test also prevents a division by zero.
      float left = 0, right = 0;
      if (i > 0 && c.times[i] > c.times[i - 1])
        left = (val(i, ch) - val(i - 1, ch)) / (c.times[i] - c.times[i - 1]);
      if (i + 1 < n && c.times[i + 1] > c.times[i])
        right = (val(i + 1, ch) - val(i, ch)) / (c.times[i + 1] - c.times[i]);
      // An inner key averages both slopes, an end key takes its only one. For times 0, 1, 3 and
      // values 0, 2, 3 the middle key has left 2 and right 0.5, so smooth gives 1.25 on both
      // sides, while other modes keep 2 in and 0.5 out.
      float smooth = (i > 0 && i + 1 < n) ? 0.5f * (left + right) : (i > 0 ? left : right);
      float in = c.interpolation == AnimationClip::Interpolation::Smooth ? smooth : left;
      float out = c.interpolation == AnimationClip::Interpolation::Smooth ? smooth : right;
      // Authored tangents are flagged per key, not per channel, so a key's in or out side is
      // either wholly authored or wholly computed.
      if (!hasIn[i]) c.data[i * 3 * k + k + ch] = in;
      if (!hasOut[i]) c.data[i * 3 * k + 2 * k + ch] = out;
    }
  }
}

}  // namespace

// Writes one float per keyed channel, packed from out[0]; the caller spreads them over the
// property's real channels. With no keys, out is not written at all.
void AnimationClip::Curve::Evaluate(float t, float* out) const {
  const int k = channels;
  const int n = static_cast<int>(times.size());
  if (n == 0) return;
  if (n == 1 || t <= times.front()) {
    for (int ch = 0; ch < k; ++ch) out[ch] = data[ch];
    return;
  }
  if (t >= times.back()) {
    for (int ch = 0; ch < k; ++ch) out[ch] = data[(n - 1) * 3 * k + ch];
    return;
  }
  // Picks the last key at or before t. With times 0, 0.5, 1 and t = 0.5, upper_bound lands on
  // index 2, so i is 1. Of several keys at the same time the latest wins. The early returns above
  // guarantee t < times.back(), which keeps i + 1 in range.
  int i = static_cast<int>(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1;
  const float* a = &data[i * 3 * k];
  const float* b = &data[(i + 1) * 3 * k];
  const float dt = times[i + 1] - times[i];
  const float s = dt > 0 ? (t - times[i]) / dt : 1.f;
  switch (interpolation) {
    case Interpolation::Constant:
      for (int ch = 0; ch < k; ++ch) out[ch] = a[ch];
      break;
    case Interpolation::Linear:
      for (int ch = 0; ch < k; ++ch) out[ch] = a[ch] + (b[ch] - a[ch]) * s;
      break;
    case Interpolation::Smooth: {
      // Cubic Hermite weights. At s = 0.5 they are 0.5, 0.125, 0.5 and -0.125. The slopes are per
      // second while s runs from 0 to 1, hence the factor dt on both tangent terms below.
      const float s2 = s * s, s3 = s2 * s;
      const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s;
      const float h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
      for (int ch = 0; ch < k; ++ch) {
        // An infinite tangent means a step, as authoring tools write it.
        const float mo = a[2 * k + ch], mi = b[k + ch];
        if (!std::isfinite(mo) || !std::isfinite(mi)) {
          out[ch] = a[ch];
          continue;
        }
        out[ch] = h00 * a[ch] + h10 * dt * mo + h01 * b[ch] + h11 * dt * mi;
      }
      break;
    }
  }
}

AnimationClip::AnimationClip(std::string name) : Object(std::move(name)) {}

// Expects sorted times, since back() is taken as the latest key. The clip grows to cover it unless
// the JSON gave a length; it never shrinks here.
void AnimationClip::AddCurve(Curve c) {
  if (!explicitLength_ && !c.times.empty()) length_ = std::max(length_, c.times.back());
  curves_.push_back(std::move(c));
}

void AnimationClip::AddEvent(AnimationEvent e) {
  if (!explicitLength_) length_ = std::max(length_, e.time);
  // Keeps events ordered by time; upper_bound puts an event after those with an equal time, so
  // ties stay in the order they were added.
  auto at = std::upper_bound(events_.begin(), events_.end(), e.time,
                             [](float t, const AnimationEvent& x) { return t < x.time; });
  events_.insert(at, std::move(e));
}

void AnimationClip::SetCurve(const std::string& path, const std::string& type,
                             const std::string& property,
                             const std::vector<std::vector<float>>& keys,
                             Interpolation interpolation) {
  Curve c;
  c.path = path;
  c.type = type;
  c.property = property;
  c.interpolation = interpolation;
  c.target = Bind(type, property, c.channelMask);
  if (!c.target) {
    Debug::LogError("AnimationClip '" + name() + "': unknown property " + type + "." + property);
    return;
  }
  // A discrete property has no in-between values, so the requested interpolation is overridden.
  if (c.target->discrete) c.interpolation = Interpolation::Constant;
  // Counts only the keyed channels: "localPosition.y" has one, so its rows need two numbers, time
  // and value.
  c.channels = std::popcount(c.channelMask);
  std::vector<std::vector<float>> sorted = keys;
  // Stable, so rows with the same time keep the caller's order, which decides which of them
  // Evaluate uses.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](auto& a, auto& b) { return !a.empty() && !b.empty() && a[0] < b[0]; });
  for (auto& row : sorted) {
    // Checked before row[0] is read, so an empty row is refused too. One bad row drops the whole
    // curve, as nothing is stored until AddCurve.
    if (static_cast<int>(row.size()) != 1 + c.channels) {
      Debug::LogError("AnimationClip '" + name() + "': a key of " + type + "." + property +
                      " needs " + std::to_string(1 + c.channels) + " numbers");
      return;
    }
    c.times.push_back(row[0]);
    for (int ch = 0; ch < c.channels; ++ch) c.data.push_back(row[1 + ch]);
    // Reserves the in- and out-tangent slots. No row supplies tangents, so AutoTangents overwrites
    // all of these zeros.
    c.data.insert(c.data.end(), 2 * c.channels, 0.f);
  }
  std::vector<bool> none(c.times.size(), false);
  AutoTangents(c, none, none);
  AddCurve(std::move(c));
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const json& j, const std::string& source) {
  ContentReader r(source, "AnimationClip");
  return FromJson(j, r);
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const json& j, ContentReader& r) {
  if (!j.is_object()) {
    r.Error(std::string("expected an object, got ") + ContentReader::Describe(j));
    return nullptr;
  }
  std::string name = "Clip";
  ReadOptional(j, "name", name, r);
  auto clip = std::make_shared<AnimationClip>(name);
  ReadOptional(j, "loop", clip->loop_, r);
  float length = 0;
  // Read before curves and events because explicitLength_ stops AddCurve and AddEvent from
  // stretching the clip. A stated length may thus be shorter than the last key.
  if (ReadOptional(j, "length", length, r)) {
    if (length >= 0) {
      clip->length_ = length;
      clip->explicitLength_ = true;
    } else {
      r.ErrorAt("length", "expected a number of seconds >= 0");
    }
  }
  if (auto it = j.find("curves"); it != j.end()) {
    auto scope = r.Enter("curves");
    const json& curves = *it;
    if (!curves.is_array()) r.Error("expected an array");
    for (std::size_t ci = 0; curves.is_array() && ci < curves.size(); ++ci) {
      const json& cj = curves[ci];
      auto at = r.Enter(ci);
      if (!cj.is_object() || !cj.contains("property")) {
        r.Error("expected an object with a \"property\"");
        continue;
      }
      // A wrongly typed field drops this curve only.
      Curve c;
      c.type = "Transform";
      std::string interp = "linear";
      bool good = true;
      for (auto [key, out] : {std::pair<const char*, std::string*>{"path", &c.path},
                              {"type", &c.type},
                              {"property", &c.property},
                              {"interpolation", &interp}})
        if (cj.contains(key) && !ReadOptional(cj, key, *out, r)) good = false;
      if (!good) continue;
      if (interp == "constant") {
        c.interpolation = Interpolation::Constant;
      } else if (interp == "smooth") {
        c.interpolation = Interpolation::Smooth;
      } else if (interp != "linear") {
        // The curve is kept, with the Linear default it was created with.
        r.ErrorAt("interpolation", "expected \"linear\", \"smooth\" or \"constant\"");
      }
      c.target = Bind(c.type, c.property, c.channelMask);
      if (!c.target) {
        r.Error("unknown property " + c.type + "." + c.property);
        continue;
      }
      if (c.target->discrete) c.interpolation = Interpolation::Constant;
      c.channels = std::popcount(c.channelMask);
      const json* keys = cj.contains("keys") ? &cj["keys"] : nullptr;
      if (!keys || !keys->is_array() || keys->empty()) {
        r.ErrorAt("keys", "expected an array of keys");
        continue;
      }
      // One key while sorting: values at v[0], in-tangents at v[4], out-tangents at v[8]. This
      // leaves room for four channels at most.
      struct Row {
        float time;
        float v[12];
        bool in, out;
      };
      std::vector<Row> rows;
      bool ok = true;
      auto keysScope = r.Enter("keys");
      for (std::size_t ki = 0; ki < keys->size() && ok; ++ki) {
        const json& kj = (*keys)[ki];
        Row row{};
        if (!kj.is_object() || !kj.contains("time") || !ReadFloats(kj["time"], 1, &row.time) ||
            !kj.contains("value") || !ReadFloats(kj["value"], c.channels, row.v)) {
          r.ErrorAt(std::to_string(ki), "expected {\"time\": seconds, \"value\": " +
                                            std::to_string(c.channels) + " number(s)}");
          ok = false;
          break;
        }
        // A tangent that is absent or does not read as the right count of numbers leaves the flag
        // false, and AutoTangents then replaces whatever was written to the slot.
        row.in = kj.contains("inTangent") && ReadFloats(kj["inTangent"], c.channels, row.v + 4);
        row.out = kj.contains("outTangent") && ReadFloats(kj["outTangent"], c.channels, row.v + 8);
        rows.push_back(row);
      }
      if (!ok) continue;
      // The flags travel inside Row so that sorting keeps each key's tangents with it; hasIn and
      // hasOut are filled only afterwards, in sorted order.
      std::stable_sort(rows.begin(), rows.end(),
                       [](const Row& a, const Row& b) { return a.time < b.time; });
      std::vector<bool> hasIn, hasOut;
      for (const Row& row : rows) {
        c.times.push_back(row.time);
        for (int ch = 0; ch < c.channels; ++ch) c.data.push_back(row.v[ch]);
        for (int ch = 0; ch < c.channels; ++ch) c.data.push_back(row.v[4 + ch]);
        for (int ch = 0; ch < c.channels; ++ch) c.data.push_back(row.v[8 + ch]);
        hasIn.push_back(row.in);
        hasOut.push_back(row.out);
      }
      AutoTangents(c, hasIn, hasOut);
      clip->AddCurve(std::move(c));
    }
  }
  if (auto it = j.find("events"); it != j.end()) {
    auto scope = r.Enter("events");
    const json& events = *it;
    if (!events.is_array()) r.Error("expected an array");
    for (std::size_t ei = 0; events.is_array() && ei < events.size(); ++ei) {
      const json& ej = events[ei];
      auto at = r.Enter(ei);
      AnimationEvent e;
      if (!ej.is_object() || !ej.contains("time") || !ReadFloats(ej["time"], 1, &e.time) ||
          !ej.contains("function") || !ej["function"].is_string()) {
        r.Error("expected {\"time\": seconds, \"function\": name}");
        continue;
      }
      e.functionName = ej["function"].get<std::string>();
      bool good = true;
      if (ej.contains("float") && !ReadOptional(ej, "float", e.floatParameter, r)) good = false;
      if (ej.contains("int") && !ReadOptional(ej, "int", e.intParameter, r)) good = false;
      if (ej.contains("string") && !ReadOptional(ej, "string", e.stringParameter, r)) good = false;
      if (good) clip->AddEvent(std::move(e));
    }
  }
  return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::Load(const std::string& path) {
  ContentReader r(path, "AnimationClip");
  std::filesystem::path file;
  std::string text, why;
  if (!ContentFile::Resolve(path, file, why) || !ContentFile::ReadText(file, text, why)) {
    r.Error(why);
    return nullptr;
  }
  auto j = ContentFile::Parse(text, r);
  return j ? FromJson(*j, r) : nullptr;
}

// Poses only; the clip's events are not sent from here.
void AnimationClip::SampleAnimation(GameObject& root, float time) const {
  float t = time;
  if (loop_ && length_ > 0) {
    // fmod keeps the sign of time, so a negative result is moved up by one length. With length 2,
    // time 5 gives 1 and -0.5 gives 1.5. Time 2 itself gives 0, the start and not the end.
    t = std::fmod(time, length_);
    if (t < 0) t += length_;
  } else {
    t = std::clamp(time, 0.f, length_);
  }
  for (const Curve& c : curves_) {
    if (!c.target) continue;
    GameObject* go = &root;
    if (!c.path.empty()) {
      Transform* x = root.transform()->Find(c.path);
      // A path missing from this tree skips just this curve, so a clip can be played on a tree
      // that has only some of its objects.
      if (!x) continue;
      go = x->gameObject();
    }
    Object* target = c.target->resolve(*go);
    if (!target) continue;
    float v[4], keyed[4];
    // The current values are read first so that channels the curve leaves out are written back
    // unchanged. keyed is packed, so i advances only on set mask bits: with mask 0b010, keyed[0]
    // goes to v[1].
    c.target->get(*target, v);
    c.Evaluate(t, keyed);
    for (int ch = 0, i = 0; ch < c.target->channels; ++ch)
      if (c.channelMask & (1u << ch)) v[ch] = keyed[i++];
    c.target->set(*target, v);
  }
}

}  // namespace engine

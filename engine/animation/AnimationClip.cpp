#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimatedProperties.h"
#include "engine/animation/AnimatorController.h"
#include "engine/app/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

using json = nlohmann::json;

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
  if (const AnimatedProperty* p = AnimatedProperties::Find(type, property)) {
    mask = (1u << p->channels) - 1u;
    return p;
  }
  auto dot = property.rfind('.');
  if (dot != std::string::npos && dot + 2 == property.size()) {
    int ch = ChannelOfSuffix(property.back());
    const AnimatedProperty* p = AnimatedProperties::Find(type, property.substr(0, dot));
    if (p && ch >= 0 && ch < p->channels) {
      mask = 1u << ch;
      return p;
    }
  }
  return nullptr;
}

bool ReadFloats(const json& v, int n, float* out) {
  if (v.is_number()) {
    if (n != 1) return false;
    out[0] = v.get<float>();
    return true;
  }
  if (!v.is_array() || static_cast<int>(v.size()) != n) return false;
  for (int i = 0; i < n; ++i) {
    if (!v[i].is_number()) return false;
    out[i] = v[i].get<float>();
  }
  return true;
}

// Fills missing tangents: segment slopes for linear keys, neighbour slopes for smooth ones.
void AutoTangents(AnimationClip::Curve& c, const std::vector<bool>& hasIn,
                  const std::vector<bool>& hasOut) {
  const int n = static_cast<int>(c.times.size());
  const int k = c.channels;
  auto val = [&](int key, int ch) { return c.data[key * 3 * k + ch]; };
  for (int i = 0; i < n; ++i) {
    for (int ch = 0; ch < k; ++ch) {
      float left = 0, right = 0;
      if (i > 0 && c.times[i] > c.times[i - 1])
        left = (val(i, ch) - val(i - 1, ch)) / (c.times[i] - c.times[i - 1]);
      if (i + 1 < n && c.times[i + 1] > c.times[i])
        right = (val(i + 1, ch) - val(i, ch)) / (c.times[i + 1] - c.times[i]);
      float smooth = (i > 0 && i + 1 < n) ? 0.5f * (left + right) : (i > 0 ? left : right);
      float in = c.interpolation == AnimationClip::Interpolation::Smooth ? smooth : left;
      float out = c.interpolation == AnimationClip::Interpolation::Smooth ? smooth : right;
      if (!hasIn[i]) c.data[i * 3 * k + k + ch] = in;
      if (!hasOut[i]) c.data[i * 3 * k + 2 * k + ch] = out;
    }
  }
}

}  // namespace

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

void AnimationClip::AddCurve(Curve c) {
  if (!explicitLength_ && !c.times.empty()) length_ = std::max(length_, c.times.back());
  curves_.push_back(std::move(c));
}

void AnimationClip::AddEvent(AnimationEvent e) {
  if (!explicitLength_) length_ = std::max(length_, e.time);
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
  if (c.target->discrete) c.interpolation = Interpolation::Constant;
  c.channels = std::popcount(c.channelMask);
  std::vector<std::vector<float>> sorted = keys;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](auto& a, auto& b) { return !a.empty() && !b.empty() && a[0] < b[0]; });
  for (auto& row : sorted) {
    if (static_cast<int>(row.size()) != 1 + c.channels) {
      Debug::LogError("AnimationClip '" + name() + "': a key of " + type + "." + property +
                      " needs " + std::to_string(1 + c.channels) + " numbers");
      return;
    }
    c.times.push_back(row[0]);
    for (int ch = 0; ch < c.channels; ++ch) c.data.push_back(row[1 + ch]);
    c.data.insert(c.data.end(), 2 * c.channels, 0.f);
  }
  std::vector<bool> none(c.times.size(), false);
  AutoTangents(c, none, none);
  AddCurve(std::move(c));
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const json& j, const std::string& source) {
  if (!j.is_object()) {
    Debug::LogError("AnimationClip " + source + ": expected an object");
    return nullptr;
  }
  auto clip = std::make_shared<AnimationClip>(j.value("name", std::string("Clip")));
  auto fail = [&](const std::string& pointer, const std::string& what) {
    Debug::LogError("AnimationClip " + source + " " + pointer + ": " + what);
  };
  if (j.contains("loop")) {
    if (j["loop"].is_boolean())
      clip->loop_ = j["loop"].get<bool>();
    else
      fail("/loop", "expected true or false");
  }
  if (j.contains("length")) {
    if (j["length"].is_number() && j["length"].get<float>() >= 0) {
      clip->length_ = j["length"].get<float>();
      clip->explicitLength_ = true;
    } else {
      fail("/length", "expected a number of seconds >= 0");
    }
  }
  if (j.contains("curves")) {
    const json& curves = j["curves"];
    if (!curves.is_array()) fail("/curves", "expected an array");
    for (std::size_t ci = 0; curves.is_array() && ci < curves.size(); ++ci) {
      const json& cj = curves[ci];
      const std::string at = "/curves/" + std::to_string(ci);
      if (!cj.is_object() || !cj.contains("property") || !cj["property"].is_string()) {
        fail(at, "expected an object with a \"property\"");
        continue;
      }
      Curve c;
      c.path = cj.value("path", std::string());
      c.type = cj.value("type", std::string("Transform"));
      c.property = cj["property"].get<std::string>();
      std::string interp = cj.value("interpolation", std::string("linear"));
      if (interp == "constant") {
        c.interpolation = Interpolation::Constant;
      } else if (interp == "smooth") {
        c.interpolation = Interpolation::Smooth;
      } else if (interp != "linear") {
        fail(at + "/interpolation", "expected \"linear\", \"smooth\" or \"constant\"");
      }
      c.target = Bind(c.type, c.property, c.channelMask);
      if (!c.target) {
        fail(at, "unknown property " + c.type + "." + c.property);
        continue;
      }
      if (c.target->discrete) c.interpolation = Interpolation::Constant;
      c.channels = std::popcount(c.channelMask);
      const json* keys = cj.contains("keys") ? &cj["keys"] : nullptr;
      if (!keys || !keys->is_array() || keys->empty()) {
        fail(at + "/keys", "expected an array of keys");
        continue;
      }
      struct Row {
        float time;
        float v[12];
        bool in, out;
      };
      std::vector<Row> rows;
      bool ok = true;
      for (std::size_t ki = 0; ki < keys->size() && ok; ++ki) {
        const json& kj = (*keys)[ki];
        const std::string kat = at + "/keys/" + std::to_string(ki);
        Row r{};
        if (!kj.is_object() || !kj.contains("time") || !kj["time"].is_number() ||
            !kj.contains("value") || !ReadFloats(kj["value"], c.channels, r.v)) {
          fail(kat, "expected {\"time\": seconds, \"value\": " + std::to_string(c.channels) +
                        " number(s)}");
          ok = false;
          break;
        }
        r.time = kj["time"].get<float>();
        r.in = kj.contains("inTangent") && ReadFloats(kj["inTangent"], c.channels, r.v + 4);
        r.out = kj.contains("outTangent") && ReadFloats(kj["outTangent"], c.channels, r.v + 8);
        rows.push_back(r);
      }
      if (!ok) continue;
      std::stable_sort(rows.begin(), rows.end(),
                       [](const Row& a, const Row& b) { return a.time < b.time; });
      std::vector<bool> hasIn, hasOut;
      for (const Row& r : rows) {
        c.times.push_back(r.time);
        for (int ch = 0; ch < c.channels; ++ch) c.data.push_back(r.v[ch]);
        for (int ch = 0; ch < c.channels; ++ch) c.data.push_back(r.v[4 + ch]);
        for (int ch = 0; ch < c.channels; ++ch) c.data.push_back(r.v[8 + ch]);
        hasIn.push_back(r.in);
        hasOut.push_back(r.out);
      }
      AutoTangents(c, hasIn, hasOut);
      clip->AddCurve(std::move(c));
    }
  }
  if (j.contains("events")) {
    const json& events = j["events"];
    if (!events.is_array()) fail("/events", "expected an array");
    for (std::size_t ei = 0; events.is_array() && ei < events.size(); ++ei) {
      const json& ej = events[ei];
      if (!ej.is_object() || !ej.contains("time") || !ej["time"].is_number() ||
          !ej.contains("function") || !ej["function"].is_string()) {
        fail("/events/" + std::to_string(ei), "expected {\"time\": seconds, \"function\": name}");
        continue;
      }
      AnimationEvent e;
      e.time = ej["time"].get<float>();
      e.functionName = ej["function"].get<std::string>();
      if (ej.contains("float") && ej["float"].is_number()) e.floatParameter = ej["float"];
      if (ej.contains("int") && ej["int"].is_number_integer()) e.intParameter = ej["int"];
      if (ej.contains("string") && ej["string"].is_string()) e.stringParameter = ej["string"];
      clip->AddEvent(std::move(e));
    }
  }
  return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::Load(const std::string& path) {
  std::string file = AnimatorController::ContentFile(path);
  std::ifstream in(file);
  if (!in) {
    Debug::LogError("AnimationClip " + path + ": can't open " + file);
    return nullptr;
  }
  json j = json::parse(in, nullptr, false);
  if (j.is_discarded()) {
    Debug::LogError("AnimationClip " + path + ": not valid JSON");
    return nullptr;
  }
  return FromJson(j, path);
}

void AnimationClip::SampleAnimation(GameObject& root, float time) const {
  float t = time;
  if (loop_ && length_ > 0) {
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
      if (!x) continue;
      go = x->gameObject();
    }
    Object* target = c.target->resolve(*go);
    if (!target) continue;
    float v[4], keyed[4];
    c.target->get(*target, v);
    c.Evaluate(t, keyed);
    for (int ch = 0, i = 0; ch < c.target->channels; ++ch)
      if (c.channelMask & (1u << ch)) v[ch] = keyed[i++];
    c.target->set(*target, v);
  }
}

}  // namespace engine

/*
 * Turns controller JSON into layers of states joined by transitions, checking names and types on
 * the way so that the result refers to parameters and states by index. FromJson works in a fixed
 * order: parameters, then named clips, then each layer's states, and only then its transitions,
 * since each step looks up what the earlier ones stored. A faulty piece is reported through the
 * ContentReader and usually dropped alone or given a fallback; null comes back only when no usable
 * layer remains or the top level has the wrong shape. Load adds the reading of a file in front of
 * this.
 */
#include "engine/animation/AnimatorController.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentFile.h"
#include "engine/assets/ContentReader.h"
#include "engine/core/Debug.h"
#include "engine/services/Application.h"

namespace engine {
namespace {

using json = engine::Json;

// Error lines go through the file's ContentReader, at the pointer given.
struct Reader {
  // Held by reference, so a Reader must not outlive the ContentReader it was made from.
  ContentReader& content;
  void Error(const std::string& pointer, const std::string& what) const {
    content.ErrorAtPointer(pointer, what);
  }
};

// Names are matched with exact case. t is left untouched when nothing matches, so it may be used
// only after a true result.
bool ParseType(const std::string& s, AnimatorControllerParameterType& t) {
  if (s == "Float")
    t = AnimatorControllerParameterType::Float;
  else if (s == "Int")
    t = AnimatorControllerParameterType::Int;
  else if (s == "Bool")
    t = AnimatorControllerParameterType::Bool;
  else if (s == "Trigger")
    t = AnimatorControllerParameterType::Trigger;
  else
    return false;
  return true;
}

bool ParseMode(const std::string& s, AnimatorConditionMode& m) {
  static const std::map<std::string, AnimatorConditionMode> modes = {
      {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
      {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
      {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual}};
  auto it = modes.find(s);
  if (it == modes.end()) return false;
  m = it->second;
  return true;
}

// An absent key gives the fallback silently; a present but unusable value gives the fallback and
// an error line. Either way the caller gets a finite float.
float Number(const json& j, const char* key, float fallback, const Reader& r,
             const std::string& at) {
  if (!j.contains(key)) return fallback;
  const json& v = j[key];
  // get is called only on a number, because the json library throws when asked to convert a string
  // or an object to double.
  double d = v.is_number() ? v.get<double>() : 0;
  if (!v.is_number() || !std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
    r.Error(at + "/" + key, "expected a number");
    return fallback;
  }
  return static_cast<float>(d);
}

// An optional string: the fallback when absent; one line and the fallback when
// it is not a string.
std::string Text(const json& j, const char* key, std::string fallback, const Reader& r,
                 const std::string& at) {
  if (!j.is_object() || !j.contains(key)) return fallback;
  if (!j[key].is_string()) {
    r.Error(at + "/" + key,
            std::string("expected a string, got ") + ContentReader::Describe(j[key]));
    return fallback;
  }
  return j[key].get<std::string>();
}

bool Bool(const json& j, const char* key, bool fallback, const Reader& r, const std::string& at) {
  if (!j.contains(key)) return fallback;
  if (!j[key].is_boolean()) {
    r.Error(at + "/" + key, "expected true or false");
    return fallback;
  }
  return j[key].get<bool>();
}

// Reads one transition; false (and an error line) when it can't be used.
bool ReadTransition(const json& tj, const AnimatorController& c,
                    const std::map<std::string, int>& states, const Reader& r,
                    const std::string& at, AnimatorStateTransition& t) {
  // The destination is looked up by name among this layer's states only, so a transition cannot
  // lead to another layer. On failure t may be partly filled; callers store it only when true is
  // returned.
  if (!tj.is_object() || !tj.contains("to") || !tj["to"].is_string()) {
    r.Error(at, "expected an object with \"to\": a state name");
    return false;
  }
  auto it = states.find(tj["to"].get<std::string>());
  if (it == states.end()) {
    r.Error(at + "/to", "no state named '" + tj["to"].get<std::string>() + "'");
    return false;
  }
  t.destination = it->second;
  // A negative duration becomes 0, so -0.5 reads as an immediate switch.
  t.duration = std::max(0.f, Number(tj, "duration", 0.f, r, at));
  t.hasFixedDuration = Bool(tj, "fixedDuration", true, r, at);
  t.offset = Number(tj, "offset", 0.f, r, at);
  t.canTransitionToSelf = Bool(tj, "canTransitionToSelf", true, r, at);
  // The mere presence of "exitTime" turns the exit time on; a value that is not a number still
  // leaves it on, at 1.
  if (tj.contains("exitTime")) {
    t.hasExitTime = true;
    t.exitTime = Number(tj, "exitTime", 1.f, r, at);
  }
  if (tj.contains("conditions")) {
    const json& cs = tj["conditions"];
    if (!cs.is_array()) {
      r.Error(at + "/conditions", "expected an array");
      return false;
    }
    for (std::size_t i = 0; i < cs.size(); ++i) {
      const std::string cat = at + "/conditions/" + std::to_string(i);
      const json& cj = cs[i];
      if (!cj.is_object() || !cj.contains("parameter") || !cj["parameter"].is_string()) {
        r.Error(cat, "expected an object with \"parameter\"");
        return false;
      }
      AnimatorCondition cond;
      std::string pname = cj["parameter"].get<std::string>();
      // The condition stores the parameter's index, not its name, so parameters must be read
      // before layers and must keep their order afterwards.
      cond.parameter = c.FindParameter(Animator::StringToHash(pname));
      if (cond.parameter < 0) {
        r.Error(cat + "/parameter", "no parameter named '" + pname + "'");
        // One bad condition rejects the whole transition, so it is never kept with fewer
        // conditions than were written.
        return false;
      }
      auto type = c.parameters()[cond.parameter].type;
      // Bool and Trigger parameters are tested with If or IfNot, Float and Int with the four
      // comparing modes. The default mode follows the same split, so a bare {"parameter": "Jump"}
      // on a trigger means If.
      bool flag = type == AnimatorControllerParameterType::Bool ||
                  type == AnimatorControllerParameterType::Trigger;
      std::string mode = Text(cj, "mode", flag ? "If" : "Greater", r, cat);
      if (!ParseMode(mode, cond.mode)) {
        r.Error(cat + "/mode", "expected If, IfNot, Greater, Less, Equals or NotEqual");
        return false;
      }
      bool modeIsFlag =
          cond.mode == AnimatorConditionMode::If || cond.mode == AnimatorConditionMode::IfNot;
      // Refuses a mode of the wrong family, such as Greater on a Bool or If on a Float.
      if (modeIsFlag != flag) {
        r.Error(cat + "/mode", "'" + mode + "' does not apply to parameter '" + pname + "'");
        return false;
      }
      cond.threshold = Number(cj, "threshold", 0.f, r, cat);
      t.conditions.push_back(cond);
    }
  }
  // With neither an exit time nor a condition, nothing would say when the transition may start.
  if (!t.hasExitTime && t.conditions.empty()) {
    r.Error(at, "a transition needs an exit time or a condition");
    return false;
  }
  return true;
}

}  // namespace

// Accepts the hash of the short name or of "Layer.State", and returns the index of the first
// match, or -1.
int AnimatorControllerLayer::FindState(int hash) const {
  for (int i = 0; i < static_cast<int>(states.size()); ++i)
    if (states[i].nameHash == hash || states[i].fullPathHash == hash) return i;
  return -1;
}

AnimatorController::AnimatorController(std::string name) : Object(std::move(name)) {}

int AnimatorController::FindParameter(int hash) const {
  for (int i = 0; i < static_cast<int>(parameters_.size()); ++i)
    if (parameters_[i].nameHash == hash) return i;
  return -1;
}

// Does not look for an existing parameter of that name; FromJson does so before calling. The
// returned index is what conditions store.
int AnimatorController::AddParameter(const std::string& name,
                                     AnimatorControllerParameterType type) {
  AnimatorControllerParameter p;
  p.name = name;
  p.nameHash = Animator::StringToHash(name);
  p.type = type;
  parameters_.push_back(p);
  return static_cast<int>(parameters_.size()) - 1;
}

// Returns the stored layer itself, not a copy, so the caller can fill it in place. It starts
// without states.
AnimatorControllerLayer& AnimatorController::AddLayer(const std::string& name) {
  AnimatorControllerLayer& l = layers_.emplace_back();
  l.name = name;
  return l;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const json& j,
                                                                 const std::string& source) {
  ContentReader content(source, "AnimatorController");
  return FromJson(j, content);
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const json& j,
                                                                 ContentReader& content) {
  Reader r{content};
  if (!j.is_object()) {
    r.Error("", "expected an object");
    return nullptr;
  }
  auto c = std::make_shared<AnimatorController>(Text(j, "name", content.file(), r, ""));

  if (j.contains("parameters")) {
    const json& ps = j["parameters"];
    if (!ps.is_array()) r.Error("/parameters", "expected an array");
    for (std::size_t i = 0; ps.is_array() && i < ps.size(); ++i) {
      const std::string at = "/parameters/" + std::to_string(i);
      const json& pj = ps[i];
      AnimatorControllerParameterType type;
      // ParseType comes last in the chain, so passing this test means type has been set.
      if (!pj.is_object() || !pj.contains("name") || !pj["name"].is_string() ||
          !pj.contains("type") || !pj["type"].is_string() ||
          !ParseType(pj["type"].get<std::string>(), type)) {
        r.Error(at, "expected {\"name\": ..., \"type\": Float|Int|Bool|Trigger}");
        continue;
      }
      std::string name = pj["name"].get<std::string>();
      // Duplicates are found by hash, the same key that lookups use. The first declaration stays
      // and the later one is dropped.
      if (c->FindParameter(Animator::StringToHash(name)) >= 0) {
        r.Error(at + "/name", "parameter '" + name + "' is declared twice");
        continue;
      }
      // The parameter is added before its default is read, so an ill-fitting default costs only
      // the default and conditions can still name the parameter.
      int idx = c->AddParameter(name, type);
      auto& p = c->parameters_[idx];
      if (pj.contains("default")) {
        const json& d = pj["default"];
        // Numbers must fit the parameter: a wider one would be undefined to convert.
        const bool fitsInt = d.is_number_unsigned()  ? d.get<std::uint64_t>() <= INT_MAX
                             : d.is_number_integer() ? d.get<std::int64_t>() >= INT_MIN &&
                                                           d.get<std::int64_t>() <= INT_MAX
                                                     : false;
        // A Trigger matches none of the branches, so any default given for one ends in the error
        // line.
        if (type == AnimatorControllerParameterType::Float && d.is_number())
          p.defaultFloat = Number(pj, "default", 0.f, r, at);
        else if (type == AnimatorControllerParameterType::Int && fitsInt)
          p.defaultInt = d.get<int>();
        else if (type == AnimatorControllerParameterType::Bool && d.is_boolean())
          p.defaultBool = d.get<bool>();
        else
          r.Error(at + "/default", "does not fit the parameter's type");
      }
    }
  }

  std::map<std::string, std::shared_ptr<const AnimationClip>> clips;
  if (j.contains("clips")) {
    const json& cs = j["clips"];
    if (!cs.is_object()) r.Error("/clips", "expected an object of named clips");
    for (auto it = cs.begin(); cs.is_object() && it != cs.end(); ++it) {
      // Works on a copy because j is const and a clip without a "name" takes its key as one.
      json named = it.value();
      if (named.is_object() && !named.contains("name")) named["name"] = it.key();
      // Entering the clip's place first makes errors inside AnimationClip::FromJson point into
      // this controller's JSON.
      auto in = content.Enter("clips");
      auto at = content.Enter(it.key());
      if (auto clip = AnimationClip::FromJson(named, content)) clips[it.key()] = clip;
    }
  }

  if (!j.contains("layers") || !j["layers"].is_array()) {
    r.Error("/layers", "expected an array of layers");
    return nullptr;
  }
  const json& ls = j["layers"];
  for (std::size_t li = 0; li < ls.size(); ++li) {
    const std::string at = "/layers/" + std::to_string(li);
    const json& lj = ls[li];
    if (!lj.is_object() || !lj.contains("states") || !lj["states"].is_array()) {
      r.Error(at, "expected an object with \"states\"");
      // A skipped layer leaves no gap: if layer 0 is dropped, the layer at JSON index 1 becomes
      // layer 0 of the controller, while error lines go on using the JSON index.
      continue;
    }
    AnimatorControllerLayer layer;
    layer.name = Text(lj, "name",
                      li == 0 ? std::string("Base Layer") : "Layer " + std::to_string(li), r, at);
    layer.defaultWeight = Number(lj, "weight", li == 0 ? 1.f : 1.f, r, at);
    // States first, so transitions may name any state of the layer.
    std::map<std::string, int> stateIndex;
    const json& ss = lj["states"];
    // Runs parallel to layer.states. Skipped entries make JSON indices and state indices differ:
    // if entry 1 is dropped, entry 2 becomes state 1. The pointers refer into j, which outlives
    // this loop.
    std::vector<const json*> stateJson;
    for (std::size_t si = 0; si < ss.size(); ++si) {
      const std::string sat = at + "/states/" + std::to_string(si);
      const json& sj = ss[si];
      if (!sj.is_object() || !sj.contains("name") || !sj["name"].is_string()) {
        r.Error(sat, "expected an object with \"name\"");
        continue;
      }
      AnimatorState s;
      s.name = sj["name"].get<std::string>();
      // Names must be unique within a layer because transitions and defaultState look states up by
      // name; the first one stays.
      if (stateIndex.count(s.name)) {
        r.Error(sat + "/name", "state '" + s.name + "' is declared twice");
        continue;
      }
      s.nameHash = Animator::StringToHash(s.name);
      // Needs the final layer name, which is why that is read before the states. A state Idle in
      // an unnamed first layer hashes "Base Layer.Idle".
      s.fullPathHash = Animator::StringToHash(layer.name + "." + s.name);
      s.tagHash = Animator::StringToHash(Text(sj, "tag", "", r, sat));
      s.speed = Number(sj, "speed", 1.f, r, sat);
      if (sj.contains("clip")) {
        const json& cj = sj["clip"];
        if (cj.is_string()) {
          // The string is looked up among this controller's own clips first, so a clip name hides
          // a file path spelled the same. Otherwise it is a content path, loaded through the asset
          // database when an engine is current and straight from the file when not.
          std::string ref = cj.get<std::string>();
          if (auto it = clips.find(ref); it != clips.end())
            s.clip = it->second;
          else if (!ContentFile::IsSafePath(ref))
            // A controller may only name clips inside the content folder.
            r.Error(sat + "/clip", "unsafe content path '" + ref + "'");
          else if (Engine::HasCurrent())
            s.clip = AssetDatabase::Current().Load<AnimationClip>(ref);
          else
            s.clip = AnimationClip::Load(ref);
          // A missing file has been reported by the loader.
        } else if (cj.is_object()) {
          // Rebuilds the path down to this clip, so errors in an inline clip name the layer and
          // state that hold it.
          auto a = content.Enter("layers");
          auto b = content.Enter(li);
          auto d = content.Enter("states");
          auto e = content.Enter(si);
          auto f = content.Enter("clip");
          s.clip = AnimationClip::FromJson(cj, content);
        } else {
          r.Error(sat + "/clip", "expected a clip name, a clip file or a clip object");
        }
      }
      // The clip's own setting is the default, and the state's "loop" may override it for this
      // state alone.
      s.loop = s.clip ? s.clip->isLooping() : false;
      s.loop = Bool(sj, "loop", s.loop, r, sat);
      // A clip of length 0 counts as 1 second, so a state with a clip has a length above zero. The
      // state's "length" is read only when there is no clip, and there it may be 0.
      s.length = s.clip && s.clip->length() > 0 ? s.clip->length() : 1.f;
      if (!s.clip) s.length = std::max(0.f, Number(sj, "length", 1.f, r, sat));
      // The size before push_back is the index the state is about to get. This line must precede
      // the move, which takes s.name away.
      stateIndex[s.name] = static_cast<int>(layer.states.size());
      layer.states.push_back(std::move(s));
      stateJson.push_back(&sj);
    }
    // defaultState falls back to index 0, so a layer without states must not be stored.
    if (layer.states.empty()) {
      r.Error(at + "/states", "a layer needs at least one state");
      continue;
    }
    // A second pass over the kept states: stateIndex is complete by now, so a transition may point
    // forward as well as back.
    for (std::size_t si = 0; si < layer.states.size(); ++si) {
      const json& sj = *stateJson[si];
      if (!sj.contains("transitions")) continue;
      const json& ts = sj["transitions"];
      const std::string tat = at + "/states/" + layer.states[si].name + "/transitions";
      if (!ts.is_array()) {
        r.Error(tat, "expected an array");
        continue;
      }
      for (std::size_t ti = 0; ti < ts.size(); ++ti) {
        AnimatorStateTransition t;
        if (ReadTransition(ts[ti], *c, stateIndex, r, tat + "/" + std::to_string(ti), t))
          layer.states[si].transitions.push_back(std::move(t));
      }
    }
    // Read like a state's own transitions, against the same name table, but kept on the layer and
    // not on one state.
    if (lj.contains("anyState")) {
      const json& ts = lj["anyState"];
      if (!ts.is_array()) r.Error(at + "/anyState", "expected an array");
      for (std::size_t ti = 0; ts.is_array() && ti < ts.size(); ++ti) {
        AnimatorStateTransition t;
        if (ReadTransition(ts[ti], *c, stateIndex, r, at + "/anyState/" + std::to_string(ti), t))
          layer.anyStateTransitions.push_back(std::move(t));
      }
    }
    layer.defaultState = 0;
    if (lj.contains("defaultState")) {
      // A value that is not a string is treated as an unknown name, so both cases give the same
      // error line and leave the first state as default.
      auto it = lj["defaultState"].is_string()
                    ? stateIndex.find(lj["defaultState"].get<std::string>())
                    : stateIndex.end();
      if (it == stateIndex.end())
        r.Error(at + "/defaultState", "expected the name of a state of this layer");
      else
        layer.defaultState = it->second;
    }
    c->layers_.push_back(std::move(layer));
  }
  // A controller returned from here therefore has at least one layer, and each layer at least one
  // state.
  if (c->layers_.empty()) {
    r.Error("/layers", "no usable layer");
    return nullptr;
  }
  return c;
}

// Resolving or reading may fail, in which case why holds the reason for the single error line. A
// text that does not parse gives null as well.
std::shared_ptr<AnimatorController> AnimatorController::Load(const std::string& path) {
  ContentReader r(path, "AnimatorController");
  std::filesystem::path file;
  std::string text, why;
  if (!ContentFile::Resolve(path, file, why) || !ContentFile::ReadText(file, text, why)) {
    r.Error(why);
    return nullptr;
  }
  auto j = ContentFile::Parse(text, r);
  return j ? FromJson(*j, r) : nullptr;
}

}  // namespace engine

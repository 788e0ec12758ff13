/*
 * Reads, writes and fires lists of authored calls on scene objects. Reading has two stages: the
 * JSON is parsed into call slots at once, then steps queued on the reader fill in targets, fit
 * each argument to the method's parameter and remove calls that could not be bound. Firing repeats
 * the method lookup through the TypeRegistry with the same helpers that binding used, so both pick
 * a receiver by the same rules. Writing chooses the JSON form from the argument kind stored during
 * binding.
 */
#include "engine/assets/UIEvent.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <exception>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

// The component a call goes to: the target itself, or the first component of the
// target object (of the named type, if any) whose registered type has the method.
Component* CallTarget(Object* target, const std::string& component, const std::string& method,
                      const MethodInfo** info) {
  auto& reg = TypeRegistry::Instance();
  const TypeInfo* wanted = component.empty() ? nullptr : reg.Find(component);
  auto fits = [&](Component& c) {
    if (wanted && !wanted->IsInstance(c)) return false;
    const MethodInfo* m = reg.FindMethod(c, method);
    // Written only on a match, so the caller's pointer keeps its old value when nothing fits.
    if (m && info) *info = m;
    return m != nullptr;
  };
  // A component target is tested alone; its siblings are not searched even when one of them has
  // the method.
  if (auto* c = dynamic_cast<Component*>(target)) return fits(*c) ? c : nullptr;
  if (auto* go = dynamic_cast<GameObject*>(target))
    for (auto& c : go->components())
      if (fits(*c)) return c.get();
  return nullptr;
}

// A call of "SetActive" on a scene object that has no component method of
// that name switches the object itself (panels shown by a button).
bool IsObjectSetActive(Object* target, const std::string& component, const std::string& method) {
  // A component method named SetActive wins over the object's own switch, and naming a component
  // rules the switch out. Invoke and Read both ask this before they treat a failed CallTarget as
  // an error.
  return component.empty() && method == "SetActive" && dynamic_cast<GameObject*>(target) &&
         !CallTarget(target, component, method, nullptr);
}

// Name for error lines: a component goes by its object's name, or by its own when it is attached
// to none.
std::string TargetName(Object* o) {
  if (auto* c = dynamic_cast<Component*>(o))
    return c->gameObject() ? c->gameObject()->name() : c->name();
  return o ? o->name() : "?";
}

}  // namespace

void UIEvent::Invoke() const {
  // A call may change or destroy this event (a listener removing itself, a button
  // destroying its object): both lists are copied before anything runs.
  auto calls = calls_;
  auto listeners = listeners_.Listeners();
  for (const auto& call : calls) {
    Object* target = call.target.get();
    // Tested per call, not once up front, because an earlier call in the same list may have
    // destroyed this target.
    if (!target || target->destroyRequested()) continue;
    if (IsObjectSetActive(target, call.component, call.method)) {
      // The cast needs no check: IsObjectSetActive is true only when the dynamic_cast to
      // GameObject succeeded.
      static_cast<GameObject*>(target)->SetActive(call.argument.boolValue);
      continue;
    }
    const MethodInfo* info = nullptr;
    Component* c = CallTarget(target, call.component, call.method, &info);
    if (!c) {
      Debug::LogError("UIEvent: '" + TargetName(target) + "' has no method " + call.method);
      continue;
    }
    try {
      // The returned false is not handled here because the registry logs its own error line. The
      // handlers below keep a throwing method from stopping the remaining calls.
      TypeRegistry::Instance().Invoke(*c, call.method, call.argument);
    } catch (const std::exception& e) {
      Debug::LogError("UIEvent: " + call.method + " on '" + TargetName(target) +
                      "' failed: " + e.what());
    } catch (...) {
      Debug::LogError("UIEvent: " + call.method + " on '" + TargetName(target) + "' failed");
    }
  }
  for (const auto& l : listeners) {
    try {
      // An empty delegate is skipped. A listener removed by an earlier one still runs this time,
      // since the loop walks the copy.
      if (l) l();
    } catch (const std::exception& e) {
      Debug::LogError(std::string("UIEvent: a listener failed: ") + e.what());
    } catch (...) {
      Debug::LogError("UIEvent: a listener failed");
    }
  }
}

// The queued steps hold pointers into out, so out must stay at its address, and its call list must
// not be resized, until the reader has resolved references and run them.
bool FieldCodec<UIEvent>::Read(JsonValue j, UIEvent& out, ContentReader& r) {
  if (!j.is_array()) {
    r.Error(std::string("expected a list of calls, got ") + ContentReader::Describe(j));
    return false;
  }
  int before = r.errorCount();
  out.calls_.clear();
  // Sized once before the loop: growing the list later would move the calls and leave the slot
  // pointers given to DeferRef dangling.
  out.calls_.resize(j.size());
  // Calls that cannot be bound are dropped once references are resolved.
  auto dropped = std::make_shared<std::vector<bool>>(j.size(), false);
  std::size_t i = 0;
  for (JsonValue c : j.elements()) {
    auto s = r.Enter(i);
    PersistentCall& call = out.calls_[i];
    if (!c.is_object()) {
      r.Error(std::string("expected a call {\"target\", \"method\", \"argument\"}, got ") +
              ContentReader::Describe(c));
      (*dropped)[i++] = true;
      continue;
    }
    // An unknown key is reported and makes Read return false, but the call itself is kept.
    for (const auto& m : c.items())
      if (m.key() != "target" && m.key() != "method" && m.key() != "argument" &&
          m.key() != "component")
        r.ErrorAt(m.key(), "unknown call key");
    auto method = c.find("method");
    if (!method || !method->is_string()) {
      r.ErrorAt("method", "expected a method name");
      (*dropped)[i++] = true;
      continue;
    }
    call.method = method->get<std::string>();
    if (auto comp = c.find("component")) {
      auto cs = r.Enter("component");
      // No early exit here, so mistakes in the target are still reported for the same call.
      if (!FieldCodec<std::string>::Read(*comp, call.component, r)) (*dropped)[i] = true;
    }
    auto target = c.find("target");
    if (!target) {
      r.ErrorAt("target", "expected {\"ref\": \"id\"}");
      (*dropped)[i++] = true;
      continue;
    }
    {
      auto ts = r.Enter("target");
      const JsonValue t = *target;
      auto ref = t.find("ref");
      if (!ref || !ref->is_string()) {
        r.Error(std::string("expected {\"ref\": \"id\"}, got ") + ContentReader::Describe(t));
        (*dropped)[i++] = true;
        continue;
      }
      // The call's own component key takes precedence; the one inside target is used only when the
      // former is absent or empty.
      if (auto tc = t.find("component"); tc && tc->is_string() && call.component.empty())
        call.component = tc->get<std::string>();
      Ref<Object>* slot = &call.target;
      r.DeferRef(ref->get<std::string>(), [slot](Object* o, ContentReader&) {
        // With no object the target stays null, and the binding step below drops the call without
        // a message of its own.
        if (o) *slot = Ref<Object>(o);
      });
    }
    // An object argument given by reference resolves like a field.
    Json argument = c["argument"].ToJson();
    std::string argPointer;
    {
      auto as = r.Enter("argument");
      // The path is saved as text because the Enter scopes have ended by the time the queued step
      // reports an error.
      argPointer = r.Pointer();
      if (argument.is_object() && argument.contains("ref")) {
        Ref<Object>* slot = &call.argument.objectValue;
        std::string component = argument.value("component", std::string());
        r.DeferRef(argument["ref"].is_string() ? argument["ref"].get<std::string>() : std::string(),
                   [slot, component](Object* o, ContentReader& rr) {
                     if (!o) return;
                     Object* t = component.empty() ? o
                                                   : detail::ResolveRefTarget(
                                                         o, component, false,
                                                         [](Object* x) -> void* { return x; }, rr);
                     if (t) *slot = Ref<Object>(t);
                   });
      }
    }
    // Once targets are known, the argument is converted to the method's parameter.
    std::string callPointer = r.Pointer();
    UIEvent* event = &out;
    // The step captures the index i by value. It stays valid because the list is compacted only by
    // the step queued after the loop.
    r.AfterRefs([event, i, argument, argPointer, callPointer, dropped, &r]() {
      if ((*dropped)[i]) return;
      PersistentCall& call = event->calls_[i];
      const MethodInfo* info = nullptr;
      if (call.target && IsObjectSetActive(call.target.get(), call.component, call.method)) {
        if (!argument.is_boolean()) {
          r.ErrorAtPointer(argPointer, std::string("expected true or false for SetActive, got ") +
                                           ContentReader::Describe(argument));
          (*dropped)[i] = true;
          return;
        }
        call.argument = CallArgument::Bool(argument.get<bool>());
        return;
      }
      if (!call.target || !CallTarget(call.target.get(), call.component, call.method, &info)) {
        if (call.target) {
          std::string what = "'";
          what += TargetName(call.target.get());
          what += "' has no method ";
          what += call.method;
          if (!call.component.empty()) what += " on " + call.component;
          r.ErrorAtPointer(callPointer, what);
        }
        (*dropped)[i] = true;
        return;
      }
      CallArgument& a = call.argument;
      // The method's parameter decides the kind, not the JSON value, and Write later relies on it.
      a.kind = info->argument;
      // Reports the mismatch and marks the call dropped; callers return its void result to leave
      // the step at once.
      auto bad = [&](const char* what) {
        r.ErrorAtPointer(argPointer, std::string("expected ") + what + " for " + call.method +
                                         ", got " + ContentReader::Describe(argument));
        (*dropped)[i] = true;
      };
      switch (info->argument) {
        case CallArgument::Kind::None:
          break;
        case CallArgument::Kind::Int:
          if (!argument.is_number_integer() && !argument.is_number_unsigned())
            return bad("an integer");
          // 2147483648 fails the upper bound. The separate unsigned test catches values too big
          // for long long: 18446744073709551615 would convert to -1 and pass the first two
          // comparisons.
          if (argument.get<long long>() < INT32_MIN || argument.get<long long>() > INT32_MAX ||
              (argument.is_number_unsigned() && argument.get<unsigned long long>() > INT32_MAX))
            return bad("an integer in range");
          a.intValue = argument.get<int>();
          break;
        case CallArgument::Kind::Float: {
          if (!argument.is_number()) return bad("a number");
          double d = argument.get<double>();
          // The limit lies just under the largest float, about 3.4028e38, so the cast below cannot
          // overflow; 1e39 is refused.
          if (!std::isfinite(d) || std::fabs(d) > 3.4e38) return bad("a number in range");
          a.floatValue = static_cast<float>(d);
          break;
        }
        case CallArgument::Kind::Bool:
          if (!argument.is_boolean()) return bad("true or false");
          a.boolValue = argument.get<bool>();
          break;
        case CallArgument::Kind::String:
          if (!argument.is_string()) return bad("a string");
          a.stringValue = argument.get<std::string>();
          break;
        case CallArgument::Kind::Object:
          if (argument.is_string()) {
            // An asset parameter: the argument is its content path.
            AssetDatabase* db = r.assets() ? r.assets() : &AssetDatabase::Current();
            a.assetValue = db->Load(argument.get<std::string>(), info->objectType, &r);
            // ConvertArgument compares this type with the parameter's type before casting the
            // untyped asset pointer, so it must be the type the asset was loaded as.
            a.assetType = info->objectType;
            if (!a.assetValue) (*dropped)[i] = true;
          } else if (!argument.is_null() && !argument.is_object()) {
            return bad("{\"ref\": \"id\"}, a content path or null");
          }
          break;
      }
    });
    ++i;
  }
  // Dropping happens last, after every call was given its chance.
  r.AfterRefs([event = &out, dropped]() {
    // Survivors keep their authored order: with flags false, true, false, calls 0 and 2 remain and
    // become 0 and 1.
    std::vector<PersistentCall> kept;
    for (std::size_t i = 0; i < event->calls_.size(); ++i)
      if (!(*dropped)[i]) kept.push_back(event->calls_[i]);
    event->calls_ = std::move(kept);
  });
  // Covers only errors reported while parsing; those from the queued steps come later and show up
  // as dropped calls instead.
  return r.errorCount() == before;
}

Json FieldCodec<UIEvent>::Write(const UIEvent& e, ContentWriter& w) {
  Json out = Json::array();
  for (const auto& call : e.calls_) {
    Json c = Json::object();
    c["target"] = w.RefTo(call.target.get());
    // A component name read from inside target is written here at call level, a form Read accepts
    // as well.
    if (!call.component.empty()) c["component"] = call.component;
    c["method"] = call.method;
    const CallArgument& a = call.argument;
    switch (a.kind) {
      // A method without a parameter gets no argument key.
      case CallArgument::Kind::None:
        break;
      case CallArgument::Kind::Int:
        c["argument"] = a.intValue;
        break;
      case CallArgument::Kind::Float:
        c["argument"] = a.floatValue;
        break;
      case CallArgument::Kind::Bool:
        c["argument"] = a.boolValue;
        break;
      case CallArgument::Kind::String:
        c["argument"] = a.stringValue;
        break;
      case CallArgument::Kind::Object:
        // A loaded asset takes precedence and is written as its path; otherwise the scene object
        // is written as a reference.
        c["argument"] =
            a.assetValue ? w.AssetPath(a.assetValue.get()) : w.RefTo(a.objectValue.get());
        break;
    }
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace engine

#include "engine/assets/SceneLoader.h"

#include <exception>
#include <string_view>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentFile.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

bool ReadString(const Json& node, const char* key, std::string& out, ContentReader& r) {
  auto it = node.find(key);
  if (it == node.end()) return false;
  auto s = r.Enter(key);
  return FieldCodec<std::string>::Read(*it, out, r);
}

void ReadTransform(const Json& j, Transform& t, ContentReader& r) {
  auto s = r.Enter("transform");
  if (!j.is_object()) {
    r.Error(std::string("expected an object, got ") + ContentReader::Describe(j));
    return;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    auto k = r.Enter(it.key());
    if (it.key() == "position") {
      Vector3 v = t.localPosition();
      if (FieldCodec<Vector3>::Read(*it, v, r)) t.localPosition(v);
    } else if (it.key() == "rotation") {
      Quaternion q = t.localRotation();
      if (FieldCodec<Quaternion>::Read(*it, q, r)) t.localRotation(q);
    } else if (it.key() == "scale") {
      Vector3 v = t.localScale();
      if (FieldCodec<Vector3>::Read(*it, v, r)) t.localScale(v);
    } else {
      r.Error("unknown transform key (expected position, rotation or scale)");
    }
  }
}

// Reads one component entry onto go; an existing component of the type is
// overridden when allowed (template instances), else a new one is added.
void ReadComponent(const Json& j, GameObject& go, bool overrideExisting,
                   std::vector<const Component*>& overridden, ContentReader& r) {
  if (!j.is_object()) {
    r.Error(std::string("expected a component object, got ") + ContentReader::Describe(j));
    return;
  }
  std::string typeName;
  auto typeIt = j.find("type");
  if (typeIt == j.end() || !typeIt->is_string()) {
    r.ErrorAt("type", "expected the component's type name");
    return;
  }
  typeName = typeIt->get<std::string>();
  const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
  if (!type || !type->isComponent()) {
    r.ErrorAt("type", "unknown component type " + typeName);
    return;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string_view k = it.key();
    if (k != "type" && k != "id" && k != "enabled" && k != "fields")
      r.ErrorAt(k, "unknown component key (expected type, id, enabled or fields)");
  }

  Component* comp = nullptr;
  if (overrideExisting) {
    for (auto& c : go.components()) {
      if (!type->IsInstance(*c)) continue;
      if (std::find(overridden.begin(), overridden.end(), c.get()) != overridden.end()) continue;
      comp = c.get();
      overridden.push_back(comp);
      break;
    }
  }
  if (!comp) {
    auto made = type->CreateComponent();
    if (!made || !type->ops()) {
      r.ErrorAt("type", typeName + " cannot be created from content");
      return;
    }
    comp = go.AddComponent(std::move(made), *type->ops());
    if (!comp) return;
  }

  if (auto it = j.find("id"); it != j.end()) {
    auto s = r.Enter("id");
    if (it->is_string()) {
      r.DefineId(it->get<std::string>(), comp);
    } else {
      r.Error(std::string("expected a string id, got ") + ContentReader::Describe(*it));
    }
  }
  if (auto it = j.find("enabled"); it != j.end()) {
    auto s = r.Enter("enabled");
    bool on = true;
    if (FieldCodec<bool>::Read(*it, on, r)) {
      if (auto* b = dynamic_cast<Behaviour*>(comp)) {
        b->enabled(on);
      } else if (!on) {
        r.Error(typeName + " cannot be disabled");
      }
    }
  }
  if (auto it = j.find("fields"); it != j.end()) {
    auto s = r.Enter("fields");
    if (!it->is_object()) {
      r.Error(std::string("expected an object of fields, got ") + ContentReader::Describe(*it));
    } else {
      type->ReadFields(type->Self(*comp), *it, r);
    }
  }
}

}  // namespace

GameObject* SceneLoader::BuildObject(const Json& node, Scene& scene, Transform* parent,
                                     ContentReader& r) {
  if (!node.is_object()) {
    r.Error(std::string("expected an object node, got ") + ContentReader::Describe(node));
    return nullptr;
  }
  Engine& engine = Engine::Current();
  static constexpr std::string_view kKeys[] = {
      "name", "id", "tag", "layer", "active", "transform", "components", "children", "template"};
  for (auto it = node.begin(); it != node.end(); ++it) {
    bool known = false;
    for (std::string_view k : kKeys) known = known || it.key() == k;
    if (!known) r.ErrorAt(it.key(), "unknown object key");
  }

  GameObject* go = nullptr;
  bool instance = false;
  if (auto t = node.find("template"); t != node.end()) {
    auto s = r.Enter("template");
    if (!t->is_string()) {
      r.Error(std::string("expected a template path, got ") + ContentReader::Describe(*t));
      return nullptr;
    }
    AssetDatabase* db = r.assets() ? r.assets() : &AssetDatabase::Current();
    auto tpl = db->Load<Template>(t->get<std::string>(), &r);
    if (!tpl || !tpl->root()) return nullptr;
    // Inside a template the instance is linked, not copied: each level of a
    // chain copies its own objects once.
    go = &scene == &engine.templateStore()
             ? engine.InstantiateLinked(*tpl->root(), parent, &scene, tpl)
             : engine.Instantiate(*tpl->root(), parent, &scene);
    if (!go) return nullptr;
    go->name(tpl->root()->name());
    instance = true;
  } else {
    go = engine.NewGameObject("GameObject", &scene);
    if (parent) go->transform()->SetParent(parent, false);
  }

  std::string text;
  if (ReadString(node, "name", text, r)) go->name(text);
  if (auto it = node.find("id"); it != node.end()) {
    auto s = r.Enter("id");
    if (FieldCodec<std::string>::Read(*it, text, r)) r.DefineId(text, go);
  }
  if (ReadString(node, "tag", text, r)) go->tag(text);
  if (auto it = node.find("layer"); it != node.end()) {
    auto s = r.Enter("layer");
    int layer = 0;
    if (FieldCodec<int>::Read(*it, layer, r)) {
      if (layer < 0 || layer > 31) {
        r.Error("expected a layer in 0..31, got " + std::to_string(layer));
      } else {
        go->layer(layer);
      }
    }
  }
  if (auto it = node.find("active"); it != node.end()) {
    auto s = r.Enter("active");
    bool on = true;
    if (FieldCodec<bool>::Read(*it, on, r)) go->SetActive(on);
  }
  if (auto it = node.find("transform"); it != node.end()) ReadTransform(*it, *go->transform(), r);

  if (auto it = node.find("components"); it != node.end()) {
    auto s = r.Enter("components");
    if (!it->is_array()) {
      r.Error(std::string("expected a list of components, got ") + ContentReader::Describe(*it));
    } else {
      std::vector<const Component*> overridden;
      for (std::size_t i = 0; i < it->size(); ++i) {
        auto e = r.Enter(i);
        // A component's own constructor or setter may throw: that component is skipped.
        try {
          ReadComponent((*it)[i], *go, instance, overridden, r);
        } catch (const std::exception& ex) {
          r.Error(std::string("the component could not be built: ") + ex.what());
        }
      }
    }
  }
  if (auto it = node.find("children"); it != node.end()) {
    auto s = r.Enter("children");
    if (!it->is_array()) {
      r.Error(std::string("expected a list of objects, got ") + ContentReader::Describe(*it));
    } else {
      for (std::size_t i = 0; i < it->size(); ++i) {
        auto e = r.Enter(i);
        BuildObject((*it)[i], scene, go->transform(), r);
      }
    }
  }
  return go;
}

bool SceneLoader::BuildScene(const Json& doc, Scene& scene, ContentReader& r) {
  if (!doc.is_object()) {
    r.Error(std::string("expected a scene object {\"objects\": [...]}, got ") +
            ContentReader::Describe(doc));
    return false;
  }
  auto objects = doc.find("objects");
  if (objects == doc.end() || !objects->is_array()) {
    r.ErrorAt("objects", "expected a list of objects");
    return false;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "objects" && it.key() != "name") r.ErrorAt(it.key(), "unknown scene key");
  {
    auto s = r.Enter("objects");
    for (std::size_t i = 0; i < objects->size(); ++i) {
      auto e = r.Enter(i);
      BuildObject((*objects)[i], scene, nullptr, r);
    }
  }
  r.ResolveRefs();
  return true;
}

bool SceneLoader::LoadFile(const std::string& contentPath, Scene& scene) {
  ContentReader r(contentPath, "Scene load error");
  AssetDatabase& db = AssetDatabase::Current();
  r.assets(&db);
  if (!ContentFile::IsSafePath(contentPath)) {
    r.Error("unsafe content path");
    return false;
  }
  std::string text, why;
  if (!ContentFile::ReadText(db.root() / contentPath, text, why)) {
    r.Error(why);
    return false;
  }
  auto doc = ContentFile::Parse(text, r);
  if (!doc) return false;
  Engine& engine = Engine::Current();
  engine.BeginBuild(scene);
  bool ok = BuildScene(*doc, scene, r);
  ContentFile::Release(*doc);
  engine.EndBuild(scene);
  return ok;
}

}  // namespace engine

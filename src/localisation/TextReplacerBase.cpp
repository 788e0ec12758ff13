#include "src/localisation/TextReplacerBase.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "src/foundation/GameActions.h"

namespace Corvale::Tools {

void TextReplacerBase::OnStart() {
  // The whole subtree, own components before children's, depth first.
  const auto found = GameActions::GetComponentsHierarchy<TextReplacerBase>(transform());

  isFirst = true;
  for (auto* r : found) {
    if (r != this && r->isFirst) {
      isFirst = false;
      break;
    }
  }

  area = GetComponent<engine::Text>();
  if (isFirst) {
    if (area) {
      initialText = area->text();
    } else {
      engine::Debug::LogError("Text replacer on \"" + gameObject()->name() +
                              "\": no Text on its object, nothing to fill");
    }
    // Every other replacer; leaving this one out wherever it sits, so that it
    // is never applied twice (its value could hold its own token).
    replacers.clear();
    for (auto* r : found)
      if (r != this) replacers.emplace_back(r);
  }
  if (toReplace.empty())
    engine::Debug::LogError("Text replacer on \"" + gameObject()->name() +
                            "\": empty token, it replaces nothing");
  InitData();
}

void TextReplacerBase::ApplyTo(std::string& s) {
  // An empty token would match everywhere; it is reported once at start.
  if (toReplace.empty()) return;
  const std::string value = ReplaceBy();
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = s.find(toReplace); at != std::string::npos; at = s.find(toReplace, from)) {
    out.append(s, from, at - from);
    out += value;
    from = at + toReplace.size();
  }
  out.append(s, from, std::string::npos);
  s = std::move(out);
}

void TextReplacerBase::OnLateUpdate() {
  if (!isFirst || !area) return;
  UpdateReplace();
  std::string s = initialText;
  ApplyTo(s);
  // A replacer destroyed since the start is skipped: its token stays visible
  // rather than a value from a dead object.
  for (auto& r : replacers) {
    if (!r) continue;
    r->UpdateReplace();
    r->ApplyTo(s);
  }
  area->text(std::move(s));
}

}  // namespace Corvale::Tools

/*
 * Looks up the label, then the store, then the entry, and stops quietly at the first one absent,
 * so the label changes only after a complete lookup.
 */
#include "src/gate/GateText.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "src/localisation/TranslationAsset.h"

namespace Corvale::Tools {

void GateText::OnEnable() {
  auto* label = GetComponent<engine::Text>();
  if (!label) return;
  auto store = engine::Resources::Load<TranslationAsset>("TranslationsAsset");
  if (!store) return;
  if (auto t = store->FindText(category, entry)) label->text(*t);
}

}  // namespace Corvale::Tools

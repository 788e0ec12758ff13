#include "src/localisation/TextReplacer_Version.h"

#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Debug.h"

void TextReplacer_Version::InitData() {
  auto version = engine::Resources::Load<engine::TextAsset>("version");
  if (!version) {
    // The build writes this resource; without it the token is removed.
    engine::Debug::LogError("TextReplacer_Version: the text resource \"version\" is missing");
    return;
  }
  ReplaceBy(version->text());
}

// libFuzzer target: arbitrary bytes as a translation store, read as the game
// reads it (then every text looked up) and as the review check reads it.
#include <unistd.h>

#include "engine/assets/ContentFile.h"
#include "src/localisation/TranslationAsset.h"
#include "src/localisation/TranslationStoreCheck.h"
#include "tools/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& world = fuzz::TheWorld();
  const auto text = fuzz::Text(data, size);
  std::string error;
  if (auto j = engine::ContentFile::Parse(text, error)) {
    if (auto store = Corvale::Tools::TranslationAsset::FromJson(*j, "fuzz.json")) {
      (void)store->GetActiveLangIndex();
      for (int c = -1; c < 4; ++c)
        for (int e = -1; e < 4; ++e) (void)store->GetText(c, e);
      (void)store->FindText("Gate", "Title");
      (void)store->ToJson().dump();
    }
  }
  (void)Corvale::Tools::TranslationStoreCheck::CheckText(text);
  world.ClearLog();
  return 0;
}

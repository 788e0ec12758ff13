// libFuzzer target: arbitrary bytes as a promotion manifest. The reader must
// reject or read it without crashing, and whatever it reads must be safe:
// every name it keeps is a plain file name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/testing/World.h"
#include "src/promotion/PromotionManifest.h"

using Corvale::Lumora::PromotionManifest;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::testing::World* world = new engine::testing::World();  // captures the log lines
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string why;
  (void)PromotionManifest::ReadVersionText(text, why);
  auto list = PromotionManifest::ReadList(text, "fuzz", why);
  if (list)
    for (const auto& e : list->entries)
      if (!PromotionManifest::SafeFileName(e.name)) std::abort();
  world->ClearLog();
  return 0;
}

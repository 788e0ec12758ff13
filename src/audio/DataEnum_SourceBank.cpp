/*
 * Resolves a template's name to its position in the source bank by linear search; empty entries
 * are skipped but still counted, and the first of several equal names wins.
 */
#include "src/audio/DataEnum_SourceBank.h"

#include "src/audio/AudioSourceBank.h"

namespace Corvale::Tools {

DataEnum_SourceBank::DataEnum_SourceBank(std::shared_ptr<const AudioSourceBank> bank,
                                         std::string name) {
  item = std::move(bank);
  trigger = std::move(name);
  index = -1;
  if (!item) return;
  for (std::size_t i = 0; i < item->audioSources.size(); ++i) {
    const auto& t = item->audioSources[i];
    if (t && t->name() == trigger) {
      index = static_cast<std::int32_t>(i);
      break;
    }
  }
}

}  // namespace Corvale::Tools

/*
 * Resolves a clip's name to its position in the bank by linear search; empty entries are skipped
 * but still counted, and the first of several equal names wins.
 */
#include "src/audio/DataEnum_ClipBank.h"

#include "src/audio/ClipBank.h"

namespace Corvale::Tools {

DataEnum_ClipBank::DataEnum_ClipBank(std::shared_ptr<const ClipBank> bank, std::string name) {
  item = std::move(bank);
  trigger = std::move(name);
  index = -1;
  if (!item) return;
  for (std::size_t i = 0; i < item->audioClips.size(); ++i) {
    const auto& c = item->audioClips[i];
    if (c && c->name() == trigger) {
      index = static_cast<std::int32_t>(i);
      break;
    }
  }
}

}  // namespace Corvale::Tools

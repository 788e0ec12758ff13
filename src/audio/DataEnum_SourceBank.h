#pragma once
// DataEnum_SourceBank: names one template of a source bank (item: the bank,
// trigger: the template's name, index: its position in audioSources). Built
// with a bank, index is resolved from trigger (-1 when no template has that
// name); read from content, index keeps its authored value.
#include <memory>
#include <string>

#include "src/foundation/Data.h"

namespace Corvale::Tools {

class AudioSourceBank;

struct DataEnum_SourceBank : DataEnum<std::shared_ptr<const AudioSourceBank>> {
  DataEnum_SourceBank() = default;
  DataEnum_SourceBank(std::shared_ptr<const AudioSourceBank> bank, std::string name);
};

}  // namespace Corvale::Tools

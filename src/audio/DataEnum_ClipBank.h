#pragma once
// DataEnum_ClipBank: names one clip of a clip bank (item: the bank, trigger:
// the clip's name, index: its position in audioClips). Built with a bank,
// index is resolved from trigger (-1 when no clip has that name); read from
// content, index keeps its authored value.
#include <memory>
#include <string>

#include "src/foundation/Data.h"

namespace Corvale::Tools {

class ClipBank;

struct DataEnum_ClipBank : DataEnum<std::shared_ptr<const ClipBank>> {
  DataEnum_ClipBank() = default;
  DataEnum_ClipBank(std::shared_ptr<const ClipBank> bank, std::string name);
};

}  // namespace Corvale::Tools

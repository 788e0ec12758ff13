#pragma once
// PercentEncoding: text made safe inside a URL. ASCII letters, digits and
// "-._~" stay as they are, so do the characters the caller keeps (such as
// "/" in a path); every other byte becomes "%XX" (upper-case hex).
#include <string>
#include <string_view>

namespace Corvale::Tools {

class PercentEncoding {
 public:
  static std::string Encode(std::string_view text, std::string_view keep = {});
};

}  // namespace Corvale::Tools

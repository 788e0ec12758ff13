#pragma once
// Names parameterised cases after the fault they would catch ("English is the
// last resort" -> English_is_the_last_resort), so ctest lists readable names.
#include <cctype>
#include <string>

#include <gtest/gtest.h>

namespace localisationtest {

struct CaseName {
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& info) const {
    std::string out;
    for (const char* p = info.param.fault; *p; ++p)
      out += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return out;
  }
};

}  // namespace localisationtest

#pragma once
// A colour written as the catalogue writes it ("#RRGGBB" or "#RRGGBBAA"); a bad text fails the test.

#include <gtest/gtest.h>

#include "platform/core/math.h"

namespace velmora::test {

inline platform::Color HexColor(const char* text) {
  platform::Color c;
  EXPECT_TRUE(platform::Color::parseHex(text, c)) << text;
  return c;
}

}  // namespace velmora::test

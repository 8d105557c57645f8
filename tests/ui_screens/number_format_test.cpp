#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/number_format.h"

namespace {

struct Case {
  float value;
  const char* oneDecimal;
  const char* whole;
  const char* wholeOrBlank;
};

TEST(NumberFormat, RoundsHalfAwayFromZeroOnTheDecimalDigits) {
  const Case cases[] = {
      {57.26f, "57.3", "57", "57"},
      {57.25f, "57.3", "57", "57"},
      {1, "1.0", "1", "1"},
      {0, "0.0", "0", ""},
      {0.35f, "0.4", "0", ""},   // stored as 0.34999999..., read as 0.35
      {0.05f, "0.1", "0", ""},
      {0.04f, "0.0", "0", ""},
      {0.5f, "0.5", "1", "1"},
      {2.5f, "2.5", "3", "3"},
      {4.5f, "4.5", "5", "5"},
      {9.95f, "10.0", "10", "10"},
      {99.96f, "100.0", "100", "100"},
      {-57.25f, "-57.3", "-57", "-57"},
      {-0.04f, "0.0", "0", ""},
      {-0.5f, "-0.5", "-1", "-1"},
      {123456.7f, "123456.7", "123457", "123457"},
      {5, "5.0", "5", "5"},
      {999.95f, "1000.0", "1000", "1000"},  // stored as 999.9500122...: the carry runs through every digit
      {0.96f, "1.0", "1", "1"},
      {1e20f, "100000002004087734272.0", "100000002004087734272", "100000002004087734272"},
      {0.0001f, "0.0", "0", ""},
      {-9.5f, "-9.5", "-10", "-10"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(velmora::FormatOneDecimal(c.value), c.oneDecimal) << c.value;
    EXPECT_EQ(velmora::FormatWhole(c.value), c.whole) << c.value;
    EXPECT_EQ(velmora::FormatWholeOrBlank(c.value), c.wholeOrBlank) << c.value;
  }
}

TEST(NumberFormat, NonFiniteValuesReadAsWords) {
  EXPECT_EQ(velmora::FormatOneDecimal(std::numeric_limits<float>::infinity()), "Infinity");
  EXPECT_EQ(velmora::FormatWhole(-std::numeric_limits<float>::infinity()), "-Infinity");
  EXPECT_EQ(velmora::FormatOneDecimal(std::nanf("")), "NaN");
}

}  // namespace

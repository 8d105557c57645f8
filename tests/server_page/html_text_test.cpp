// Texts as they go into a page: escaping (what a stored name may hold), points, UTC dates.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "server/page/html_text.h"

using namespace velmora::page;

namespace {

// U+FFFD, the replacement character, as its three UTF-8 bytes.
const std::string kFFFD = "\xEF\xBF\xBD";

// Two rules show in the replacements. In a malformed sequence each byte gets its own U+FFFD, so
// the four bytes past U+10FFFF give four; a well-formed character that is forbidden gives one,
// however many bytes it has.
TEST(PageText, EscapeLeavesNoMarkupAndNothingHtmlForbids) {
  struct Case {
    const char* what;
    // Inputs with a NUL need an explicit length, and a literal is split after a hex escape where
    // the next letter would be read as another hex digit.
    std::string in, out;
  } cases[] = {
      {"a tag", "<script>x</script>", "&lt;script&gt;x&lt;/script&gt;"},
      {"both quotes", "\"a\" 'b'", "&quot;a&quot; &#39;b&#39;"},
      {"an ampersand, also one that starts a reference", "Tom & Jerry &amp;", "Tom &amp; Jerry &amp;amp;"},
      {"right-to-left letters unchanged", "\u05E9\u05DC\u05D5\u05DD", "\u05E9\u05DC\u05D5\u05DD"},
      {"emoji and a joiner unchanged", "\U0001F469\u200D\U0001F680", "\U0001F469\u200D\U0001F680"},
      {"tab and line feed kept", "a\tb\nc", "a\tb\nc"},
      {"a C0 control", std::string("a\x01" "b"), "a" + kFFFD + "b"},
      {"a NUL", std::string("a\0b", 3), "a" + kFFFD + "b"},
      {"DEL", "a\x7F", "a" + kFFFD},
      {"a C1 control (NEL)", "a\xC2\x85", "a" + kFFFD},
      {"a byte that starts nothing", "a\xFF" "b", "a" + kFFFD + "b"},
      {"a cut-off sequence", "\xE2\x82", kFFFD + kFFFD},
      {"an overlong '<' stays no '<'", "\xC0\xBC" "b", kFFFD + kFFFD + "b"},
      {"an overlong three-byte form", "\xE0\x80\xBC", kFFFD + kFFFD + kFFFD},
      {"an encoded surrogate", "\xED\xA0\x80", kFFFD + kFFFD + kFFFD},
      {"past U+10FFFF", "\xF4\x90\x80\x80", kFFFD + kFFFD + kFFFD + kFFFD},
      {"the noncharacter U+FFFE", "\xEF\xBF\xBE", kFFFD},
      {"the noncharacter U+FDD0", "\xEF\xB7\x90", kFFFD},
      {"the noncharacter U+10FFFF", "\xF4\x8F\xBF\xBF", kFFFD},
      {"U+FFFD itself unchanged", kFFFD, kFFFD},
  };
  for (const Case& c : cases) EXPECT_EQ(Escape(c.in), c.out) << c.what;
}

TEST(PageText, EscapeAppendsToWhatIsThere) {
  std::string out = "<b>";
  // Only the new text is escaped; the "<b>" already in the buffer stays markup.
  AppendEscaped(out, "1 < 2");
  EXPECT_EQ(out, "<b>1 &lt; 2");
}

TEST(PageText, TenthsReadAsPointsWithOneDecimal) {
  struct Case {
    // The negative cases catch two traps: -5 / 10 is 0 in integer division and loses the sign, and
    // the smallest int64_t has no positive counterpart to negate into.
    int64_t tenths;
    const char* text;
  } cases[] = {
      {572, "57.2"},
      {5, "0.5"},
      {0, "0.0"},
      {10, "1.0"},
      {-15, "-1.5"},
      {-5, "-0.5"},
      {std::numeric_limits<int64_t>::max(), "922337203685477580.7"},
      {std::numeric_limits<int64_t>::min(), "-922337203685477580.8"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatTenths(c.tenths), c.text) << c.tenths;
}

TEST(PageText, DatesAreUtcDays) {
  struct Case {
    // Seconds before 1970 must round down to the day: -1 belongs to 1969-12-31, while truncating
    // division would give day 0. For 1870, 3153600000 seconds are 36500 days, and the century
    // before 1970 has 36524, which leaves 24 days after January 1st.
    int64_t at;
    const char* date;
    const char* instant;
  } cases[] = {
      {0, "1970-01-01", "1970-01-01T00:00:00Z"},
      {-1, "1969-12-31", "1969-12-31T23:59:59Z"},
      {951782400, "2000-02-29", "2000-02-29T00:00:00Z"},
      {951868799, "2000-02-29", "2000-02-29T23:59:59Z"},
      {1798968851, "2027-01-03", "2027-01-03T09:34:11Z"},
      {-3153600000, "1870-01-25", "1870-01-25T00:00:00Z"},
      {253402300799, "9999-12-31", "9999-12-31T23:59:59Z"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatDate(c.at), c.date) << c.at;
    EXPECT_EQ(FormatInstant(c.at), c.instant) << c.at;
  }
  // The ends of the range still make a date, not a crash.
  EXPECT_FALSE(FormatDate(std::numeric_limits<int64_t>::max()).empty());
  // Just non-emptiness is asked for, as these years run far past four digits.
  EXPECT_FALSE(FormatInstant(std::numeric_limits<int64_t>::min()).empty());
}

}  // namespace

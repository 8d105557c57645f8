// The comfort settings' field table: every member is a row, and each row goes to its own
// preference key and comes back from it.

#include <gtest/gtest.h>

#include <set>

#include "data/comfort_fields.h"
#include "platform/services/paths.h"
#include "platform/services/preferences.h"
#include "support/test_engine.h"

namespace velmora::test {
namespace {

using platform::Preferences;

// The number of members of an aggregate: the most initialisers its braces take.
struct AnyValue {
  template <class T>
  operator T() const;
};
template <class T, class... Given>
constexpr size_t memberCount() {
  if constexpr (requires { T{Given{}..., AnyValue{}}; }) return memberCount<T, Given..., AnyValue>();
  else return sizeof...(Given);
}

TEST(ComfortFields, EveryMemberIsARowOfItsOwnKey) {
  EXPECT_EQ(ComfortFields().size(), memberCount<ComfortSettings>());
  std::set<std::string_view> keys;
  std::set<size_t> members;
  const ComfortSettings s;
  for (const ComfortField& f : ComfortFields()) {
    EXPECT_TRUE(keys.insert(f.key).second) << f.key << " twice";
    std::visit(
        [&](auto member) {
          auto at = reinterpret_cast<const char*>(&(s.*member)) - reinterpret_cast<const char*>(&s);
          EXPECT_TRUE(members.insert(static_cast<size_t>(at)).second) << f.key << ": a member with two rows";
        },
        f.member);
  }
}

struct ComfortFieldsStore : ::testing::Test {
  TempDir dir;
  void SetUp() override {
    platform::Paths::setDataRoot(dir.path());
    Preferences::reload();
    ReloadComfort();
  }
  // The settings in force are the process's: leave the defaults for whatever runs next.
  void TearDown() override {
    for (const ComfortField& f : ComfortFields()) Preferences::deleteKey(f.key);
    Preferences::save();
    ReloadComfort();
  }
};

// Each row changed alone: its key holds the value as its type is stored, and a new load of the
// store gives the record back; a number past its range is stored clamped.
TEST_F(ComfortFieldsStore, EachRowIsStoredUnderItsKeyAndReadBack) {
  const ComfortSettings usual;
  for (const ComfortField& f : ComfortFields()) {
    SCOPED_TRACE(std::string(f.key));
    ComfortSettings changed = usual;
    std::visit(
        [&](auto member) {
          using T = std::decay_t<decltype(changed.*member)>;
          if constexpr (std::is_same_v<T, bool>) changed.*member = !(usual.*member);
          else if constexpr (std::is_same_v<T, ColorVision>) changed.*member = ColorVision::Tritanopia;
          else {
            for (auto [asked, kept] : {std::pair{f.hi + 25, f.hi}, std::pair{f.lo - 25, f.lo}}) {
              ComfortSettings wanted = usual;
              wanted.*member = asked;
              SetComfort(wanted);
              EXPECT_EQ(Comfort().*member, kept) << asked;
              EXPECT_EQ(Preferences::getInt(f.key, -99), kept) << asked;
            }
            changed.*member = usual.*member == f.hi ? f.lo : f.hi;
          }
        },
        f.member);
    SetComfort(changed);
    std::visit(
        [&](auto member) {
          using T = std::decay_t<decltype(changed.*member)>;
          if constexpr (std::is_same_v<T, ColorVision>) EXPECT_EQ(Preferences::getString(f.key), "tritanopia");
          else EXPECT_EQ(Preferences::getInt(f.key, -99), static_cast<int>(changed.*member));
        },
        f.member);
    Preferences::reload();
    ReloadComfort();
    EXPECT_EQ(Comfort(), changed);
    SetComfort(usual);
  }
}

}  // namespace
}  // namespace velmora::test

// Settings objects: every key must be read, however many there are.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/fields.h"

using platform::FieldError;
using platform::Fields;

namespace {

TEST(Fields, FinishNamesTheOneKeyNothingReadAmongMany) {
  // Past the handful kept in place, and reads of the same key twice.
  for (int keys : {1, 11, 12, 13, 30}) {
    for (int unread = -1; unread < keys; unread += keys > 12 ? 7 : 5) {
      nlohmann::json object = nlohmann::json::object();
      for (int i = 0; i < keys; ++i) object["k" + std::to_string(i)] = i;
      Fields f(object, "Test.json:");
      for (int i = keys - 1; i >= 0; --i) {
        if (i == unread) continue;
        int value = -1;
        f.read("k" + std::to_string(i), value);
        f.read("k" + std::to_string(i), value);
        EXPECT_EQ(value, i);
      }
      f.read("absent", keys);  // an absent key is no key of the object
      if (unread < 0) {
        EXPECT_NO_THROW(f.finish()) << keys << " keys";
        continue;
      }
      try {
        f.finish();
        ADD_FAILURE() << keys << " keys, k" << unread << " unread: no error";
      } catch (const FieldError& e) {
        EXPECT_EQ(std::string(e.what()), "Test.json: k" + std::to_string(unread) + ": is not a known setting here");
      }
    }
  }
}

}  // namespace

#pragma once
// The player record's fields, described once. Each row names a field (as the save form and
// `save show` name it), its member, its initial value and the save version that first stored
// it. The initializer, the save form (written in row order), the reading constructor's version
// gates and `save show` all walk this table, so a new field is one new row (and one member).
//
// A list is saved flattened: "<name>Count", then "<entryPrefix><index>" per entry. A float is
// saved as its score text (score_text.h).

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "data/player_data.h"

namespace velmora {

struct PlayerDataField {
  template <class T>
  struct Of {
    T PlayerData::*member;
    T initial;  // PlayerDataInitializer's value, and what a save older than `since` reads as
  };
  using Slot = std::variant<Of<std::string>, Of<float>, Of<int>, Of<bool>, Of<std::vector<std::string>>,
                            Of<std::vector<int>>>;

  std::string_view name;
  std::string_view entryPrefix;  // lists only
  int since = 0;                 // 0: stored by every version, whatever number the file carries
  Slot slot;

  bool StoredIn(int saveVersion) const { return since == 0 || saveVersion >= since; }
  std::string CountName() const { return std::string(name) + "Count"; }
};

// In save-form order.
std::span<const PlayerDataField> PlayerDataFields();

}  // namespace velmora

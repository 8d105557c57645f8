#include "data/player_data.h"

#include <algorithm>

#include "data/player_data_fields.h"
#include "data/score_text.h"

namespace velmora {

namespace nrbf = platform::nrbf;

PlayerData::PlayerData() { PlayerDataInitializer(); }

void PlayerData::PlayerDataInitializer() {
  for (const PlayerDataField& field : PlayerDataFields())
    std::visit([this](const auto& of) { this->*of.member = of.initial; }, field.slot);
}

// --- writing -------------------------------------------------------------------------------

namespace {

void add(nrbf::MemberList& info, const PlayerDataField& f, const std::string& value) {
  info.addString(std::string(f.name), value);
}
void add(nrbf::MemberList& info, const PlayerDataField& f, float value) {
  info.addString(std::string(f.name), FormatScoreText(value));
}
void add(nrbf::MemberList& info, const PlayerDataField& f, int value) { info.addInt32(std::string(f.name), value); }
void add(nrbf::MemberList& info, const PlayerDataField& f, bool value) { info.addBoolean(std::string(f.name), value); }

void add(nrbf::MemberList& info, const PlayerDataField& f, const std::vector<std::string>& list) {
  info.addInt32(f.CountName(), static_cast<int32_t>(list.size()));
  for (size_t i = 0; i < list.size(); ++i) info.addString(std::string(f.entryPrefix) + std::to_string(i), list[i]);
}

void add(nrbf::MemberList& info, const PlayerDataField& f, const std::vector<int>& list) {
  info.addInt32(f.CountName(), static_cast<int32_t>(list.size()));
  for (size_t i = 0; i < list.size(); ++i) info.addInt32(std::string(f.entryPrefix) + std::to_string(i), list[i]);
}

}  // namespace

void PlayerData::GetObjectData(nrbf::MemberList& info, const SaveFileVersions& written) const {
  info.addInt32("SaveVersion", written.saveVersion);
  info.addString("GameVersion", written.applicationVersion);
  for (const PlayerDataField& field : PlayerDataFields())
    std::visit([&](const auto& of) { add(info, field, this->*of.member); }, field.slot);
}

// --- reading -------------------------------------------------------------------------------

namespace {

void read(const nrbf::MemberReader& info, const PlayerDataField& f, std::string& out) { out = info.getString(f.name); }

void read(const nrbf::MemberReader& info, const PlayerDataField& f, int& out) { out = info.getInt32(f.name); }

void read(const nrbf::MemberReader& info, const PlayerDataField& f, bool& out) { out = info.getBoolean(f.name); }

void read(const nrbf::MemberReader& info, const PlayerDataField& f, float& out) {
  // A null member reads as "", which is no number either.
  std::string text = info.getString(f.name);
  if (auto value = ParseScoreText(text)) {
    out = *value;
    return;
  }
  throw nrbf::FormatError(info.offsetOf(f.name), "member \"" + std::string(f.name) + "\" holds \"" + text.substr(0, 40) +
                                                     "\", which is not a number");
}

// Entries past the count are ignored; a count of 0 or less gives an empty list. Grows as the
// entries are found, so a huge count costs nothing before it fails on the first missing entry.
template <class T>
void read(const nrbf::MemberReader& info, const PlayerDataField& f, std::vector<T>& out) {
  const std::string countName = f.CountName();
  int32_t count = info.getInt32(countName);
  std::vector<T> list;
  for (int32_t i = 0; i < count; ++i) {
    std::string name = std::string(f.entryPrefix) + std::to_string(i);
    if (!info.has(name))
      throw nrbf::FormatError(info.offsetOf(countName), "member \"" + countName + "\" is " + std::to_string(count) +
                                                            ", but member \"" + name + "\" is missing");
    if constexpr (std::is_same_v<T, int>) list.push_back(info.getInt32(name));
    else list.push_back(info.getString(name));
  }
  out = std::move(list);
}

// The base members first, then those of each later version in turn, so that a file with more
// than one fault is always refused for the same one.
const std::vector<const PlayerDataField*>& readingOrder() {
  static const std::vector<const PlayerDataField*> order = [] {
    std::vector<const PlayerDataField*> o;
    for (const PlayerDataField& f : PlayerDataFields()) o.push_back(&f);
    std::stable_sort(o.begin(), o.end(), [](const auto* a, const auto* b) { return a->since < b->since; });
    return o;
  }();
  return order;
}

}  // namespace

PlayerData::PlayerData(const nrbf::MemberReader& info, SaveFileVersions& stored) {
  int version = 0;
  if (const nrbf::Value* v = info.find("SaveVersion"))
    if (auto i = v->asInt32()) version = *i;
  std::string applicationVersion = "0.0.0";
  if (info.has("GameVersion")) {
    try {
      applicationVersion = info.getString("GameVersion");
    } catch (const nrbf::FormatError&) {
      // Not a string: the fallback stands, as for a missing member.
    }
  }

  // What the stored version did not write gets the initial value, whatever members are present.
  for (const PlayerDataField* field : readingOrder()) {
    std::visit(
        [&](const auto& of) {
          if (field->StoredIn(version)) read(info, *field, this->*of.member);
          else this->*of.member = of.initial;
        },
        field->slot);
  }

  stored.saveVersion = version;
  stored.applicationVersion = std::move(applicationVersion);
}

}  // namespace velmora

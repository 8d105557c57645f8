#pragma once
// Writes one class object as a complete [MS-NRBF] stream, the form a .NET BinaryFormatter
// gives an object with a custom member list: SerializedStreamHeader, BinaryLibrary,
// ClassWithMembersAndTypes, the member values, MessageEnd.
//
//   nrbf::MemberList info;
//   info.addInt32("SaveVersion", 9);
//   info.addString("playerName", name);
//   std::vector<uint8_t> bytes = nrbf::writeStream("Game.Record", "Game, Version=1.0.0.0", info);
//
// Strings are written inline, each as its own BinaryObjectString; a null member as ObjectNull
// typed Object, as the formatter types a member whose value is null.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/nrbf/format.h"

namespace platform::nrbf {

class MemberList {
 public:
  struct Member {
    std::string name;
    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;
    int32_t integer = 0;  // Int32, and Boolean as 0/1
    std::string text;     // String
  };

  // Member names must be unique (asserted).
  void addInt32(std::string name, int32_t value);
  void addBoolean(std::string name, bool value);
  void addString(std::string name, std::string_view value);
  void addNull(std::string name);

  const std::vector<Member>& members() const { return members_; }  // in the order added
  bool has(std::string_view name) const;

 private:
  void add(Member member);
  std::vector<Member> members_;
};

// Text that is not valid UTF-8 is written with U+FFFD in place of each bad sequence
// (toValidUtf8), as .NET encodes it, so that everything written reads back as written.
std::vector<uint8_t> writeStream(std::string_view className, std::string_view libraryName, const MemberList& members);

}  // namespace platform::nrbf

#include "platform/nrbf/writer.h"

#include <cassert>

#include "platform/nrbf/utf8.h"

namespace platform::nrbf {

void MemberList::add(Member member) {
  assert(!has(member.name) && "a member list names each member once");
  members_.push_back(std::move(member));
}

void MemberList::addInt32(std::string name, int32_t value) {
  add({std::move(name), BinaryType::Primitive, PrimitiveType::Int32, value, {}});
}

void MemberList::addBoolean(std::string name, bool value) {
  add({std::move(name), BinaryType::Primitive, PrimitiveType::Boolean, value ? 1 : 0, {}});
}

void MemberList::addString(std::string name, std::string_view value) {
  add({std::move(name), BinaryType::String, PrimitiveType::None, 0, std::string(value)});
}

void MemberList::addNull(std::string name) { add({std::move(name), BinaryType::Object, PrimitiveType::None, 0, {}}); }

bool MemberList::has(std::string_view name) const {
  for (const Member& m : members_)
    if (m.name == name) return true;
  return false;
}

namespace {

class ByteWriter {
 public:
  void u8(uint8_t v) { out_.push_back(v); }
  void i32(int32_t v) {
    auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(u >> (8 * i)));
  }
  void record(RecordType type) { u8(static_cast<uint8_t>(type)); }
  void string(std::string_view text) {
    std::string valid = toValidUtf8(text);
    auto length = static_cast<uint32_t>(valid.size());
    do {
      uint8_t b = length & 0x7F;
      length >>= 7;
      u8(length ? b | 0x80 : b);
    } while (length);
    out_.insert(out_.end(), valid.begin(), valid.end());
  }
  std::vector<uint8_t> take() { return std::move(out_); }

 private:
  std::vector<uint8_t> out_;
};

}  // namespace

std::vector<uint8_t> writeStream(std::string_view className, std::string_view libraryName, const MemberList& list) {
  constexpr int32_t kRootId = 1;
  constexpr int32_t kLibraryId = 2;
  const auto& members = list.members();
  ByteWriter w;

  w.record(RecordType::SerializedStreamHeader);
  w.i32(kRootId);
  w.i32(-1);  // HeaderId
  w.i32(1);   // MajorVersion
  w.i32(0);   // MinorVersion

  w.record(RecordType::BinaryLibrary);
  w.i32(kLibraryId);
  w.string(libraryName);

  w.record(RecordType::ClassWithMembersAndTypes);
  w.i32(kRootId);
  w.string(className);
  w.i32(static_cast<int32_t>(members.size()));
  for (const auto& m : members) w.string(m.name);
  for (const auto& m : members) w.u8(static_cast<uint8_t>(m.type));
  for (const auto& m : members)
    if (m.type == BinaryType::Primitive) w.u8(static_cast<uint8_t>(m.primitive));
  w.i32(kLibraryId);

  int32_t nextId = kLibraryId + 1;
  for (const auto& m : members) {
    switch (m.type) {
      case BinaryType::Primitive:
        if (m.primitive == PrimitiveType::Boolean) w.u8(m.integer ? 1 : 0);
        else w.i32(m.integer);
        break;
      case BinaryType::String:
        w.record(RecordType::BinaryObjectString);
        w.i32(nextId++);
        w.string(m.text);
        break;
      default:
        w.record(RecordType::ObjectNull);
        break;
    }
  }
  w.record(RecordType::MessageEnd);
  return w.take();
}

}  // namespace platform::nrbf

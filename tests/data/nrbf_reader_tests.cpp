// The general [MS-NRBF] reader: what it accepts beyond the game's own writer, and that every
// malformed stream is a clean error with the right byte offset.

#include <gtest/gtest.h>

#include <functional>

#include "data/stream_builder.h"
#include "platform/nrbf/reader.h"
#include "platform/nrbf/utf8.h"
#include "platform/nrbf/writer.h"

namespace velmora::test {
namespace {

using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;

const StreamBuilder::Member kInt{"n", BinaryType::Primitive, PrimitiveType::Int32};

// Reports the reader's own message as a non-fatal failure and hands back an empty document when
// the stream is rejected.
nrbf::Document readOk(const std::vector<uint8_t>& bytes) {
  std::string error;
  auto doc = nrbf::tryReadStream(bytes, &error);
  EXPECT_TRUE(doc) << error;
  return doc ? std::move(*doc) : nrbf::Document{};
}

// Holds an integer, a Boolean, a null, a plain string and one with a two-byte letter. The tests
// that cut, corrupt or extend a stream start from it, so a change here changes the bytes they
// cover.
std::vector<uint8_t> sampleStream() {
  nrbf::MemberList list;
  list.addInt32("i", 123456);
  list.addBoolean("b", false);
  list.addString("s", "hello");
  list.addNull("z");
  list.addString("t", "wörld");
  return nrbf::writeStream("Velmora.PlayerData", "Lib", list);
}

TEST(NrbfWriter, StreamReadsBackMemberByMember) {
  nrbf::MemberList list;
  list.addInt32("count", -7);
  list.addBoolean("flag", true);
  list.addString("name", "Zoë");
  list.addString("empty", "");
  list.addNull("nothing");
  auto bytes = nrbf::writeStream("Game.Record", "Game, Version=1.0.0.0", list);

  nrbf::Document doc = readOk(bytes);
  nrbf::MemberReader info(doc, *doc.root());
  EXPECT_EQ(info.className(), "Game.Record");
  EXPECT_EQ(info.libraryName(), "Game, Version=1.0.0.0");
  EXPECT_EQ(info.memberCount(), 5u);
  EXPECT_EQ(info.getInt32("count"), -7);
  EXPECT_TRUE(info.getBoolean("flag"));
  EXPECT_EQ(info.getString("name"), "Zoë");
  EXPECT_EQ(info.getString("empty"), "");
  EXPECT_TRUE(info.find("nothing")->isNull());
  EXPECT_EQ(doc.classOf(*doc.root()).members[4].type, BinaryType::Object) << "a null member is typed Object";
}

TEST(NrbfWriter, InvalidUtf8IsWrittenAsReplacementCharacters) {
  nrbf::MemberList list;
  // The literal is split because a hex escape takes in every hex digit after it, and "b" is one.
  // FF can never start a sequence and C3 lacks its second byte, so each becomes one replacement.
  list.addString("s", "a\xFF" "b\xC3");
  nrbf::Document doc = readOk(nrbf::writeStream("C", "L", list));
  EXPECT_EQ(nrbf::MemberReader(doc, *doc.root()).getString("s"), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

// Bad UTF-8 costs one U+FFFD per maximal subpart (the longest start of a well-formed
// sequence, else one byte), as .NET decodes it, both reading a stream and writing one.
TEST(NrbfUtf8, EachMaximalSubpartOfBadUtf8BecomesOneReplacement) {
  // The three UTF-8 bytes of U+FFFD.
  const std::string R = "\xEF\xBF\xBD";
  const struct {
    const char* label;
    std::string bytes;
    std::string text;
  } cases[] = {
      {"valid text is kept", "Zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x9A\x80", "Zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x9A\x80"},
      {"one flipped bit in a two-byte letter", "Ay\x85\x9F" "e", "Ay" + R + R + "e"},
      {"a lone continuation byte", "a\x80" "b", "a" + R + "b"},
      {"bytes that never start a sequence", "\xC0\xC1\xF5\xFF", R + R + R + R},
      {"an overlong slash", "\xC0\xAF", R + R},
      {"a surrogate: ED takes only 80..9F next", "\xED\xA0\x80", R + R + R},
      {"an overlong three-byte form: E0 takes only A0..BF next", "\xE0\x80\xAF", R + R + R},
      {"past U+10FFFF: F4 takes only 80..8F next", "\xF4\x90\x80\x80", R + R + R + R},
      {"three bytes of a four-byte sequence cut short", "\xF0\x9F\x9A" "x", R + "x"},
      {"two bytes of a three-byte sequence at the end", "ab\xE2\x82", "ab" + R},
      {"a cut sequence before a new lead", "\xE2\x82\xC3\xA9", R + "\xC3\xA9"},
      {"the Unicode standard's own example", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
       "a" + R + R + R + "b" + R + "c" + R + R + "d"},
  };
  for (const auto& c : cases) {
    // In E2 82 C3 A9 the first two bytes begin a three-byte sequence that C3 cannot continue, so
    // they cost one replacement together; C3 A9 is then read as a letter of its own.
    EXPECT_EQ(nrbf::toValidUtf8(c.bytes), c.text) << c.label;
    // Valid means that nothing had to be replaced, so the expected answer follows from the table
    // without a column of its own.
    EXPECT_EQ(nrbf::isValidUtf8(c.bytes), c.bytes == c.text) << c.label;

    // The stream is built by hand because the writer would repair the string before the reader
    // ever saw the bad bytes.
    StreamBuilder b;
    b.header().library(2, "L").classWithMembersAndTypes(1, "C", {{"s"}}, 2).objectString(3, c.bytes).end();
    nrbf::Document doc = readOk(b.data());
    EXPECT_EQ(nrbf::MemberReader(doc, *doc.root()).getString("s"), c.text) << c.label;
  }
}

TEST(NrbfReader, NamesWithBadUtf8AreReadWithReplacementsToo) {
  StreamBuilder b;
  b.header().library(2, "Lib\xFF").classWithMembersAndTypes(1, "C\xC3", {{"n\xE2\x82" "a"}}, 2);
  b.objectString(3, "v").end();
  nrbf::Document doc = readOk(b.data());
  nrbf::MemberReader info(doc, *doc.root());
  EXPECT_EQ(info.className(), "C\xEF\xBF\xBD");
  EXPECT_EQ(info.libraryName(), "Lib\xEF\xBF\xBD");
  // The lookup uses the repaired name, since that is the one the reader stores. The cut sequence
  // in it costs one replacement, and the "a" after it is kept.
  EXPECT_EQ(info.getString("n\xEF\xBF\xBD" "a"), "v");
}

TEST(NrbfReader, BytesAfterMessageEndAreNotRead) {
  const auto bytes = sampleStream();
  const std::vector<uint8_t> tails[] = {
      {0x00},
      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
      {0x0B, 0x0B},                          // more MessageEnd records
      {0x00, 0x01, 0x00, 0x00, 0x00, 0x00},  // the start of a second stream, cut short
  };
  for (const auto& tail : tails) {
    // The tail goes onto a fresh copy each time, so the cases do not pile up behind one another.
    auto longer = bytes;
    longer.insert(longer.end(), tail.begin(), tail.end());
    nrbf::Document doc = readOk(longer);
    nrbf::MemberReader info(doc, *doc.root());
    EXPECT_EQ(info.getInt32("i"), 123456) << tail.size() << " bytes after the end";
    EXPECT_EQ(info.getString("t"), "w\xC3\xB6rld") << tail.size() << " bytes after the end";
  }
}

TEST(NrbfReader, StringWrittenOnceIsReferencedByLaterMembers) {
  // "1" occurs twice, so the second occurrence is written as a reference to the first string
  // object instead of as a new string.
  auto bytes = FormatterStream({{"a", std::string("1")}, {"b", std::string("x")}, {"c", std::string("1")}, {"d", Null{}}});
  nrbf::Document doc = readOk(bytes);
  nrbf::MemberReader info(doc, *doc.root());
  EXPECT_EQ(info.find("c")->kind, nrbf::Value::Kind::Reference);
  // The member that holds the string itself also carries the object's id, which is how the two can
  // be compared.
  EXPECT_EQ(info.find("c")->reference, info.find("a")->reference) << "one string object, two members";
  EXPECT_EQ(info.getString("c"), "1");
  EXPECT_EQ(info.getString("d"), "") << "a null string member reads as empty";
}

TEST(NrbfReader, AcceptsForwardReferencesAndLibrariesBeforeAnyRecord) {
  StreamBuilder b;
  // The argument is the id of the root object. It matches the 1 given to the class below, and
  // doc.root() looks for that id.
  b.header(1).library(2, "Lib");
  b.classWithMembersAndTypes(1, "Root", {{"later", BinaryType::String}, {"child", BinaryType::Object}}, 2);
  b.reference(9);  // written after the root, as the formatter defers objects
  // This fills "child". The library record stands between two member values and takes no member's
  // place; it only has to come before the class that names library 4.
  b.library(4, "Other").classWithMembersAndTypes(5, "Child", {kInt}, 4).i32(42);
  // Both members of the root are filled by now, so this string stands at the top level and is
  // reached only through reference 9.
  b.library(6, "Third").objectString(9, "found later");
  b.end();

  nrbf::Document doc = readOk(b.data());
  nrbf::MemberReader root(doc, *doc.root());
  EXPECT_EQ(root.getString("later"), "found later");
  const nrbf::Object* child = doc.find(root.find("child")->reference);
  ASSERT_TRUE(child);
  EXPECT_EQ(nrbf::MemberReader(doc, *child).getInt32("n"), 42);
  EXPECT_EQ(doc.libraryOf(*child), "Other");
}

TEST(NrbfReader, NullRunsCoverConsecutiveMembers) {
  std::vector<StreamBuilder::Member> members = {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}, kInt};
  StreamBuilder b;
  b.header().library(2, "L").classWithMembersAndTypes(1, "C", members, 2);
  // The values fill the members in order: the first run covers a and b, the second c and d, then
  // come e and the integer. The two runs differ in how they store their count, in one byte or in
  // four.
  b.nulls256(2).nulls(2).objectString(3, "e").i32(5).end();
  nrbf::Document doc = readOk(b.data());
  nrbf::MemberReader info(doc, *doc.root());
  for (const char* name : {"a", "b", "c", "d"}) EXPECT_TRUE(info.find(name)->isNull()) << name;
  EXPECT_EQ(info.getString("e"), "e");
  EXPECT_EQ(info.getInt32("n"), 5);
}

TEST(NrbfReader, ReadsBoxedPrimitivesUntypedAndRepeatedClasses) {
  StreamBuilder b;
  b.header().library(2, "L");
  b.classWithMembersAndTypes(1, "C", {{"boxed", BinaryType::Object}, {"next", BinaryType::Object}}, 2);
  // FE FF is a little-endian Int16 with the value -2. The record names its own type because the
  // member is declared only as Object.
  b.record(RecordType::MemberPrimitiveTyped).u8(static_cast<uint8_t>(PrimitiveType::Int16)).u8(0xFE).u8(0xFF);
  // Object 3 takes its member names and types from object 1. It is the value of "next" and so
  // nests in a root that is not finished yet.
  b.record(RecordType::ClassWithId).i32(3).i32(1);  // a second C: same metadata, own values
  // The Int64 is written as two halves, low one first, which makes 7. getInt32 accepts the wider
  // type here since the value fits.
  b.record(RecordType::MemberPrimitiveTyped).u8(static_cast<uint8_t>(PrimitiveType::Int64)).i32(7).i32(0);
  b.null();
  // An untyped class: every value is a record.
  b.record(RecordType::SystemClassWithMembers).i32(4).text("System.Thing").i32(1).text("v");
  // The class record gave names but no types, so even a Boolean needs a record that says what it
  // is. Object 4 is referenced by nothing and is still found by its id.
  b.record(RecordType::MemberPrimitiveTyped).u8(static_cast<uint8_t>(PrimitiveType::Boolean)).u8(1);
  b.end();

  nrbf::Document doc = readOk(b.data());
  nrbf::MemberReader first(doc, *doc.root());
  EXPECT_EQ(first.getInt32("boxed"), -2);
  const nrbf::Object* second = doc.find(first.find("next")->reference);
  ASSERT_TRUE(second);
  nrbf::MemberReader secondInfo(doc, *second);
  EXPECT_EQ(secondInfo.className(), "C");
  EXPECT_EQ(secondInfo.getInt32("boxed"), 7);
  EXPECT_TRUE(nrbf::MemberReader(doc, *doc.find(4)).getBoolean("v"));
}

TEST(NrbfReader, ReadsArrays) {
  StreamBuilder b;
  b.header().library(2, "L");
  b.classWithMembersAndTypes(1, "C", {{"ints", BinaryType::Object}, {"strings", BinaryType::Object},
                                      {"grid", BinaryType::Object}}, 2);
  // The fields are id 3, length 3 and the element type. The elements follow as bare values without
  // a record each.
  b.record(RecordType::ArraySinglePrimitive).i32(3).i32(3).u8(static_cast<uint8_t>(PrimitiveType::Int32));
  b.i32(10).i32(20).i32(30);
  // Four elements come from three records: the string, a run of two nulls, and a reference back to
  // that string.
  b.record(RecordType::ArraySingleString).i32(4).i32(4).objectString(5, "x").nulls256(2).reference(5);
  // The fields are id 6, the array kind, rank 2 and the lengths 2 and 3. The element type comes
  // after the lengths, then 2 * 3 = 6 bytes.
  b.record(RecordType::BinaryArray).i32(6).u8(2).i32(2).i32(2).i32(3);  // rectangular 2 x 3
  b.u8(static_cast<uint8_t>(BinaryType::Primitive)).u8(static_cast<uint8_t>(PrimitiveType::Byte));
  for (uint8_t i = 0; i < 6; ++i) b.u8(i);
  b.end();

  nrbf::Document doc = readOk(b.data());
  const nrbf::Object* ints = doc.find(3);
  ASSERT_TRUE(ints);
  ASSERT_EQ(ints->values.size(), 3u);
  EXPECT_EQ(ints->values[2].asInt32(), 30);
  const nrbf::Object* strings = doc.find(4);
  ASSERT_EQ(strings->values.size(), 4u);
  EXPECT_TRUE(strings->values[1].isNull());
  EXPECT_TRUE(strings->values[2].isNull());
  EXPECT_EQ(*doc.stringOf(strings->values[3]), "x");
  const nrbf::Object* grid = doc.find(6);
  EXPECT_EQ(grid->lengths, (std::vector<int32_t>{2, 3}));
  // The elements lie in one flat list whatever the rank, so the last of 2 x 3 has index 5.
  EXPECT_EQ(grid->values[5].asInt32(), 5);
}

TEST(NrbfReader, MemberReaderNamesTheMemberAndTheKindItWanted) {
  auto bytes = FormatterStream({{"text", std::string("abc")}, {"number", int32_t{3}}, {"flag", false}});
  nrbf::Document doc = readOk(bytes);
  nrbf::MemberReader info(doc, *doc.root());
  struct Case {
    const char* label;
    std::function<void()> read;
    const char* message;
  };
  const Case cases[] = {
      {"int from string", [&] { info.getInt32("text"); }, "member \"text\" should hold an Int32, found String \"abc\""},
      {"bool from int", [&] { info.getBoolean("number"); }, "should hold a Boolean, found Int32 3"},
      {"string from bool", [&] { info.getString("flag"); }, "should hold a String, found Boolean false"},
      {"missing", [&] { info.getInt32("absent"); }, "member \"absent\" of Velmora.PlayerData is missing"},
  };
  for (const Case& c : cases) {
    try {
      // Each read must throw. Returning normally reaches the ADD_FAILURE, because a converted or
      // default value would hide the mismatch from the caller.
      c.read();
      ADD_FAILURE() << c.label << ": no error";
    } catch (const nrbf::FormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.label << ": " << e.what();
    }
  }
}

// --- rejection --------------------------------------------------------------------------

struct Broken {
  const char* label;
  std::function<size_t(StreamBuilder&)> build;  // returns the offset the error must name
  // Only a part of the error text, so it need not repeat the byte offset in front.
  const char* message;
};

// Begins a stream that is valid up to the first member value and returns the offset of that value,
// where most of the cases using it place their fault.
size_t classStart(StreamBuilder& b, const std::vector<StreamBuilder::Member>& members) {
  b.header().library(2, "L").classWithMembersAndTypes(1, "C", members, 2);
  return b.size();
}

// The offsets are sums of field sizes: a header takes 17 bytes, library "L" takes 7 (type,
// four-byte id, length, letter), and a one-letter name takes 2. Changing a record in front of the
// fault moves the expected offset with it.
const Broken kBroken[] = {
    {"empty stream", [](StreamBuilder&) { return size_t{0}; }, "the stream ends inside the stream header"},
    {"no header", [](StreamBuilder& b) { b.library(2, "L").end(); return size_t{0}; }, "not a SerializedStreamHeader"},
    {"format version 2.0",
     [](StreamBuilder& b) { b.record(RecordType::SerializedStreamHeader).i32(1).i32(-1).i32(2).i32(0).end(); return size_t{9}; },
     "format version 2.0 is not 1.0"},
    {"unknown record type",
     [](StreamBuilder& b) { b.header(); size_t at = b.size(); b.u8(99).end(); return at; }, "unknown record type 99"},
    {"member record at top level",
     [](StreamBuilder& b) { b.header(); size_t at = b.size(); b.reference(1).end(); return at; },
     "a MemberReference record cannot stand outside an object"},
    {"second header",
     [](StreamBuilder& b) { b.header(); size_t at = b.size(); b.header().end(); return at; }, "a second SerializedStreamHeader"},
    {"remoting record",
     [](StreamBuilder& b) { b.header(); size_t at = b.size(); b.record(RecordType::MethodCall).end(); return at; },
     "remoting MethodCall records are not supported"},
    {"length prefix past the end",
     [](StreamBuilder& b) {
       size_t at = classStart(b, {{"s"}});
       b.record(RecordType::BinaryObjectString).i32(3).length(200).u8('x');
       // Skips the record type and the four-byte id, so that the error points at the length prefix
       // and not at the start of the record.
       return at + 5;
     },
     "the length 200 of a string value runs past the end (1 bytes left)"},
    {"length prefix of six bytes",
     [](StreamBuilder& b) {
       b.header();
       // An Int32 in 7-bit groups needs at most five bytes, and here the fifth still announces
       // another. The length starts at 17 + 1 + 4 = 22.
       b.record(RecordType::BinaryLibrary).i32(2).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x01);
       return size_t{22};
     },
     "the length of a library name is not a valid 7-bit-encoded count"},
    {"truncated inside a primitive",
     [](StreamBuilder& b) { size_t at = classStart(b, {kInt}); b.u8(1).u8(2); return at; },
     "the stream ends inside member \"n\" (4 bytes needed, 2 left)"},
    {"no MessageEnd",
     [](StreamBuilder& b) { size_t at = classStart(b, {kInt}); b.i32(1); return at + 4; },
     "the stream ends without a MessageEnd record"},
    {"reference to an unknown object",
     [](StreamBuilder& b) { size_t at = classStart(b, {{"s"}}); b.reference(77).end(); return at; },
     "a reference to object 77, which the stream does not contain"},
    {"object id used twice",
     [](StreamBuilder& b) {
       size_t at = classStart(b, {{"s"}, {"t"}});
       b.objectString(3, "a");
       // Moved on to the second string, because the error belongs to the record that repeats the
       // id and not to the one that used it first.
       at = b.size();
       b.objectString(3, "b").end();
       return at;
     },
     "object id 3 is used twice"},
    {"unknown library",
     [](StreamBuilder& b) {
       b.header().classWithMembersAndTypes(1, "C", {kInt}, 5).i32(0).end();
       return size_t{17} + 1 + 4 + 2 + 4 + 2 + 1 + 1;  // the library id
     },
     "class C names library 5, which no BinaryLibrary record before it defines"},
    {"member count past the end",
     [](StreamBuilder& b) {
       b.header().library(2, "L");
       size_t at = b.size();
       b.record(RecordType::ClassWithMembersAndTypes).i32(1).text("C").i32(1000000).text("a");
       // The type, the id and the class name take 1 + 4 + 2 = 7 bytes, so this is the member
       // count. The count is refused for what it claims, with only one name actually there.
       return at + 7;
     },
     "the member count of class C 1000000 runs past the end of the stream"},
    {"member named twice",
     [](StreamBuilder& b) {
       b.header().library(2, "L");
       // Record type, id, class name, count and the first member name: the offset is that of the
       // second "a".
       size_t at = b.size() + 1 + 4 + 2 + 4 + 2;
       b.classWithMembersAndTypes(1, "C", {{"a"}, {"a"}}, 2).null().null().end();
       return at;
     },
     "class C names member \"a\" twice"},
    {"unknown binary type",
     [](StreamBuilder& b) {
       b.header().library(2, "L");
       // The same sum as for the repeated name, but with a single member it lands on the byte that
       // gives the member's binary type.
       size_t at = b.size() + 1 + 4 + 2 + 4 + 2;
       b.record(RecordType::ClassWithMembersAndTypes).i32(1).text("C").i32(1).text("a").u8(9).i32(2).end();
       return at;
     },
     "member \"a\" of class C has the unknown binary type 9"},
    {"primitive type 18 in a member type",
     [](StreamBuilder& b) {
       b.header().library(2, "L");
       // One byte further than the binary type: a primitive member is followed by the number of
       // its primitive type.
       size_t at = b.size() + 1 + 4 + 2 + 4 + 2 + 1;
       b.record(RecordType::ClassWithMembersAndTypes).i32(1).text("C").i32(1).text("a").u8(0).u8(18).i32(2).end();
       return at;
     },
     "has the invalid primitive type 18"},
    {"Boolean byte 2",
     [](StreamBuilder& b) {
       size_t at = classStart(b, {{"f", BinaryType::Primitive, PrimitiveType::Boolean}});
       b.u8(2).end();
       return at;
     },
     "Boolean byte 2 is neither 0 nor 1"},
    {"Char that is not UTF-8",
     [](StreamBuilder& b) {
       size_t at = classStart(b, {{"c", BinaryType::Primitive, PrimitiveType::Char}});
       // C0 cannot start a UTF-8 sequence. A string would get replacement characters for these
       // bytes, but a Char is refused.
       b.u8(0xC0).u8(0xAF).end();
       return at;
     },
     "a Char that is not UTF-8"},
    {"null run over a primitive member",
     [](StreamBuilder& b) { size_t at = classStart(b, {{"s"}, kInt}); b.nulls256(2).i32(0).end(); return at + 2; },
     "a run of nulls covers the primitive member \"n\" of class C"},
    {"null run past the last member",
     [](StreamBuilder& b) { size_t at = classStart(b, {{"s"}}); b.nulls(3).end(); return at + 5; },
     "a run of nulls goes 2 past the last member of class C"},
    {"run of zero nulls",
     [](StreamBuilder& b) { size_t at = classStart(b, {{"s"}}); b.nulls256(0).end(); return at; }, "a run of zero nulls"},
    {"root not in the stream",
     [](StreamBuilder& b) { b.header(7).library(2, "L").classWithMembersAndTypes(1, "C", {}, 2).end(); return size_t{1}; },
     "the root object 7 is not in the stream"},
    {"primitive array longer than the stream",
     [](StreamBuilder& b) {
       b.header();
       size_t at = b.size();
       // A billion Int32 values would need four billion bytes, and the stream has one left. The
       // error names the start of the array record.
       b.record(RecordType::ArraySinglePrimitive).i32(1).i32(1000000000).u8(static_cast<uint8_t>(PrimitiveType::Int32));
       b.end();
       return at;
     },
     "a ArraySinglePrimitive of 1000000000 elements runs past the end of the stream"},
    {"two billion nulls in five bytes",
     [](StreamBuilder& b) {
       b.header();
       size_t at = b.size();
       // Comparing the length with the bytes left is no help here, because a run of nulls really
       // can fill the whole array from five bytes. The number of values needs a bound of its own.
       b.record(RecordType::ArraySingleObject).i32(1).i32(2147483647).nulls(2147483647).end();
       return at;
     },
     "the stream claims more values than it can hold"},
    {"array of rank 0",
     [](StreamBuilder& b) {
       b.header();
       // The type byte, the four-byte id and the byte for the array kind come before the rank.
       size_t at = b.size() + 6;
       b.record(RecordType::BinaryArray).i32(1).u8(2).i32(0).u8(0).u8(8).end();
       return at;
     },
     "a BinaryArray of rank 0"},
    {"objects nested too deep",
     [](StreamBuilder& b) {
       b.header().library(2, "L");
       // Each class is the value of "child" in the one before it, so every record goes one level
       // deeper. 70 levels pass the limit of 64 with some to spare.
       for (int i = 1; i <= 70; ++i) b.classWithMembersAndTypes(i, "C", {{"child", BinaryType::Object}}, 2);
       // Header and library take 24 bytes and each class 22, so the 65th starts at 24 + 64 * 22 =
       // 1432. No end record is needed, since reading stops there.
       return size_t{17 + 7} + 64 * size_t{1 + 4 + 2 + 4 + 6 + 1 + 4};  // the 65th class
     },
     "objects are nested more than 64 deep"},
};

TEST(NrbfReader, RejectsMalformedStreamsWithWhatAndWhere) {
  for (const Broken& c : kBroken) {
    StreamBuilder b;
    // Must run before b.data() is read: the call fills the builder and returns the expected offset
    // at the same time.
    size_t offset = c.build(b);
    try {
      nrbf::readStream(b.data());
      ADD_FAILURE() << c.label << ": accepted";
    } catch (const nrbf::FormatError& e) {
      EXPECT_NE(e.message().find(c.message), std::string::npos) << c.label << ": " << e.what();
      EXPECT_EQ(e.offset(), offset) << c.label << ": " << e.what();
      // what() is the message with its position in front, as in "at byte 9: ", and that number
      // must agree with offset().
      EXPECT_EQ(std::string(e.what()).rfind("at byte " + std::to_string(e.offset()) + ": ", 0), 0u) << c.label;
    }
  }
}

TEST(NrbfReader, EveryTruncationIsAnErrorInsideTheStream) {
  auto bytes = sampleStream();
  // Starts with the empty prefix and stops one byte short of the full stream, where only the
  // MessageEnd record is missing.
  for (size_t n = 0; n < bytes.size(); ++n) {
    std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    try {
      nrbf::readStream(prefix);
      ADD_FAILURE() << "a prefix of " << n << " bytes was accepted";
    } catch (const nrbf::FormatError& e) {
      // The error may point at the end of the prefix, where the next byte was expected, but not
      // beyond it.
      EXPECT_LE(e.offset(), n) << e.what();
    }
  }
}

TEST(NrbfReader, EveryCorruptedByteIsReadOrRejectedNeverACrash) {
  auto bytes = sampleStream();
  for (size_t i = 0; i < bytes.size(); ++i)
    for (uint8_t flip : {0x01, 0x80, 0xFF}) {
      auto copy = bytes;
      // The masks change the lowest bit, the highest bit or all eight. Some results are still well
      // formed: 123456 has the low byte 0x40, and 0x41 there simply reads as 123457. So acceptance
      // is allowed, and a rejection must come with a message.
      copy[i] ^= flip;
      std::string error;
      if (!nrbf::tryReadStream(copy, &error)) {
        EXPECT_FALSE(error.empty()) << "byte " << i;
      }
    }
}

TEST(NrbfReader, RefusesStreamsOverTheSizeLimit) {
  auto bytes = sampleStream();
  nrbf::ReadLimits limits;
  // One byte below the stream's size, the tightest limit that must refuse it. The stream itself is
  // valid, so the size is the only ground for the error.
  limits.maxStreamBytes = bytes.size() - 1;
  std::string error;
  EXPECT_FALSE(nrbf::tryReadStream(bytes, &error, limits));
  EXPECT_NE(error.find("more than the limit"), std::string::npos) << error;
}

}  // namespace
}  // namespace velmora::test

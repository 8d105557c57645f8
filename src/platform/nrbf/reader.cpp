#include "platform/nrbf/reader.h"

#include <bit>
#include <cstdint>
#include <type_traits>
#include <unordered_set>

#include "platform/nrbf/utf8.h"

namespace platform::nrbf {

class StreamReader {
 public:
  StreamReader(std::span<const uint8_t> bytes, const ReadLimits& limits)
      : bytes_(bytes), limits_(limits), valueBudget_(bytes.size() + limits.extraNullValues) {}

  Document read() {
    if (bytes_.size() > limits_.maxStreamBytes)
      fail(0, "the stream has " + std::to_string(bytes_.size()) + " bytes, more than the limit of " +
                  std::to_string(limits_.maxStreamBytes));
    readHeader();
    for (;;) {
      size_t at = pos_;
      if (pos_ == bytes_.size()) fail(at, "the stream ends without a MessageEnd record");
      uint8_t code = u8("a record type");
      auto type = static_cast<RecordType>(code);
      switch (type) {
        case RecordType::MessageEnd:
          // The stream ends here; .NET leaves whatever follows unread, and so do we.
          resolve();
          return std::move(doc_);
        case RecordType::BinaryLibrary:
          readLibrary(at);
          break;
        case RecordType::SerializedStreamHeader:
          fail(at, "a second SerializedStreamHeader record");
        case RecordType::MethodCall:
        case RecordType::MethodReturn:
          fail(at, "remoting " + std::string(recordTypeName(code)) + " records are not supported");
        default:
          if (isObjectRecord(code)) {
            readObjectRecord(type, at, 1);
            break;
          }
          if (recordTypeName(code) != "unknown")
            fail(at, "a " + std::string(recordTypeName(code)) + " record cannot stand outside an object");
          fail(at, "unknown record type " + std::to_string(code));
      }
    }
  }

 private:
  // --- bytes -------------------------------------------------------------------------------

  [[noreturn]] static void fail(size_t at, const std::string& message) { throw FormatError(at, message); }

  size_t remaining() const { return bytes_.size() - pos_; }

  void need(size_t n, std::string_view what) const {
    if (remaining() < n)
      fail(pos_, "the stream ends inside " + std::string(what) + " (" + std::to_string(n) + " bytes needed, " +
                     std::to_string(remaining()) + " left)");
  }

  template <class T>
  T raw(std::string_view what) {
    need(sizeof(T), what);
    static_assert(std::is_integral_v<T>);
    // Little-endian on the wire; assemble byte by byte so the host's order does not matter.
    using U = std::make_unsigned_t<T>;
    U u = 0;
    for (size_t i = 0; i < sizeof(T); ++i) u |= static_cast<U>(static_cast<U>(bytes_[pos_ + i]) << (8 * i));
    pos_ += sizeof(T);
    return static_cast<T>(u);
  }
  uint8_t u8(std::string_view what) { return raw<uint8_t>(what); }
  int32_t i32(std::string_view what) { return raw<int32_t>(what); }

  // LengthPrefixedString: a 7-bit-encoded length (1 to 5 bytes), then that many UTF-8 bytes.
  std::string lengthPrefixed(std::string_view what) {
    size_t at = pos_;
    uint32_t length = 0;
    for (int i = 0;; ++i) {
      uint8_t b = u8(what);
      if (i == 4) {
        if (b > 0x07) fail(at, "the length of " + std::string(what) + " is not a valid 7-bit-encoded count");
        length |= static_cast<uint32_t>(b) << 28;
        break;
      }
      length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
      if (!(b & 0x80)) break;
    }
    if (length > remaining())
      fail(at, "the length " + std::to_string(length) + " of " + std::string(what) + " runs past the end (" +
                   std::to_string(remaining()) + " bytes left)");
    // As .NET decodes it: a bad byte costs a U+FFFD, not the stream.
    std::string text = toValidUtf8({reinterpret_cast<const char*>(bytes_.data() + pos_), length});
    pos_ += length;
    return text;
  }

  // A count that promises at least minBytes per item still to come.
  int32_t count(std::string_view what, size_t minBytes) {
    size_t at = pos_;
    int32_t n = i32(what);
    if (n < 0) fail(at, std::string(what) + " is negative (" + std::to_string(n) + ")");
    if (minBytes && static_cast<size_t>(n) > remaining() / minBytes)
      fail(at, std::string(what) + " " + std::to_string(n) + " runs past the end of the stream (" +
                   std::to_string(remaining()) + " bytes left)");
    return n;
  }

  void spendValues(size_t n, size_t at) {
    if (n > valueBudget_)
      fail(at, "the stream claims more values than it can hold (" + std::to_string(n) + " more)");
    valueBudget_ -= n;
  }

  // --- records -----------------------------------------------------------------------------

  static bool isClassRecord(uint8_t code) {
    switch (static_cast<RecordType>(code)) {
      case RecordType::ClassWithId:
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes: return true;
      default: return false;
    }
  }
  static bool isArrayRecord(uint8_t code) {
    switch (static_cast<RecordType>(code)) {
      case RecordType::BinaryArray:
      case RecordType::ArraySinglePrimitive:
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: return true;
      default: return false;
    }
  }
  static bool isObjectRecord(uint8_t code) {
    return isClassRecord(code) || isArrayRecord(code) || code == static_cast<uint8_t>(RecordType::BinaryObjectString);
  }

  void readHeader() {
    uint8_t code = u8("the stream header");
    if (code != static_cast<uint8_t>(RecordType::SerializedStreamHeader))
      fail(0, "the stream starts with record type " + std::to_string(code) + " (" +
                  std::string(recordTypeName(code)) + "), not a SerializedStreamHeader");
    doc_.rootId_ = i32("the stream header");
    i32("the stream header");  // HeaderId: only remoting messages use it
    size_t at = pos_;
    int32_t major = i32("the stream header");
    int32_t minor = i32("the stream header");
    if (major != 1 || minor != 0)
      fail(at, "format version " + std::to_string(major) + "." + std::to_string(minor) + " is not 1.0");
  }

  void readLibrary(size_t at) {
    int32_t id = i32("a BinaryLibrary record");
    std::string name = lengthPrefixed("a library name");
    if (!doc_.libraries_.emplace(id, std::move(name)).second)
      fail(at, "library id " + std::to_string(id) + " is defined twice");
  }

  // Reserves the object's slot so that nested records cannot take its id.
  uint32_t addObject(Object::Kind kind, int32_t id, size_t at) {
    if (id == 0) fail(at, "object id 0 is not allowed");
    auto index = static_cast<uint32_t>(doc_.objects_.size());
    if (!doc_.byId_.emplace(id, index).second) fail(at, "object id " + std::to_string(id) + " is used twice");
    Object& o = doc_.objects_.emplace_back();
    o.kind = kind;
    o.id = id;
    o.offset = static_cast<uint32_t>(at);
    return index;
  }

  int32_t readObjectRecord(RecordType type, size_t at, int depth) {
    if (depth > limits_.maxDepth)
      fail(at, "objects are nested more than " + std::to_string(limits_.maxDepth) + " deep");
    if (type == RecordType::BinaryObjectString) {
      int32_t id = i32("a BinaryObjectString record");
      std::string text = lengthPrefixed("a string value");
      uint32_t index = addObject(Object::Kind::String, id, at);
      doc_.objects_[index].text = std::move(text);
      return id;
    }
    if (isClassRecord(static_cast<uint8_t>(type))) return readClass(type, at, depth);
    return readArray(type, at, depth);
  }

  int32_t readClass(RecordType type, size_t at, int depth) {
    int32_t id;
    uint32_t classIndex;
    if (type == RecordType::ClassWithId) {
      id = i32("a ClassWithId record");
      size_t metaAt = pos_;
      int32_t metadataId = i32("a ClassWithId record");
      const Object* meta = doc_.find(metadataId);
      if (!meta || meta->kind != Object::Kind::Class)
        fail(metaAt, "ClassWithId repeats the class of object " + std::to_string(metadataId) +
                         ", which is not a class object read before it");
      classIndex = meta->classIndex;
    } else {
      ClassInfo info;
      id = readClassInfo(info);
      info.typed = type == RecordType::ClassWithMembersAndTypes || type == RecordType::SystemClassWithMembersAndTypes;
      if (info.typed) readMemberTypes(info);
      if (type == RecordType::ClassWithMembersAndTypes || type == RecordType::ClassWithMembers) {
        size_t libAt = pos_;
        int32_t libraryId = i32("the library id of a class record");
        if (!doc_.libraries_.contains(libraryId))
          fail(libAt, "class " + info.name + " names library " + std::to_string(libraryId) +
                          ", which no BinaryLibrary record before it defines");
        info.libraryId = libraryId;
      }
      classIndex = static_cast<uint32_t>(doc_.classes_.size());
      doc_.classes_.push_back(std::move(info));
    }
    uint32_t index = addObject(Object::Kind::Class, id, at);
    doc_.objects_[index].classIndex = classIndex;

    std::vector<Value> values;
    readMemberValues(classIndex, values, at, depth);
    doc_.objects_[index].values = std::move(values);
    return id;
  }

  int32_t readClassInfo(ClassInfo& info) {
    int32_t id = i32("a class record");
    info.name = lengthPrefixed("a class name");
    int32_t n = count("the member count of class " + info.name, 1);
    info.members.resize(static_cast<size_t>(n));
    std::unordered_set<std::string_view> seen;
    for (MemberInfo& m : info.members) {
      size_t nameAt = pos_;
      m.name = lengthPrefixed("a member name of class " + info.name);
      if (!seen.insert(m.name).second)
        fail(nameAt, "class " + info.name + " names member \"" + m.name + "\" twice");
    }
    return id;
  }

  PrimitiveType primitiveCode(std::string_view what) {
    size_t at = pos_;
    uint8_t code = u8(what);
    if (!isValuePrimitive(code)) fail(at, std::string(what) + " has the invalid primitive type " + std::to_string(code));
    return static_cast<PrimitiveType>(code);
  }

  void readMemberTypes(ClassInfo& info) {
    need(info.members.size(), "the member types of class " + info.name);
    for (MemberInfo& m : info.members) {
      size_t at = pos_;
      uint8_t code = u8("a member type");
      if (code > static_cast<uint8_t>(BinaryType::PrimitiveArray))
        fail(at, "member \"" + m.name + "\" of class " + info.name + " has the unknown binary type " +
                     std::to_string(code));
      m.type = static_cast<BinaryType>(code);
    }
    for (MemberInfo& m : info.members) readTypeInfo(m.type, m.primitive, m.typeName, m.typeLibraryId, m.name);
  }

  void readTypeInfo(BinaryType type, PrimitiveType& primitive, std::string& typeName, int32_t& libraryId,
                    std::string_view owner) {
    std::string what = "the type of \"" + std::string(owner) + "\"";
    switch (type) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: primitive = primitiveCode(what); break;
      case BinaryType::SystemClass: typeName = lengthPrefixed(what); break;
      case BinaryType::Class:
        typeName = lengthPrefixed(what);
        libraryId = i32(what);
        break;
      default: break;
    }
  }

  void readMemberValues(uint32_t classIndex, std::vector<Value>& values, size_t at, int depth) {
    // Copies what it needs: nested records may add classes and move the table.
    const size_t n = doc_.classes_[classIndex].members.size();
    const bool typed = doc_.classes_[classIndex].typed;
    spendValues(n, at);
    values.reserve(n);
    uint32_t nulls = 0;
    for (size_t i = 0; i < n; ++i) {
      const MemberInfo& m = doc_.classes_[classIndex].members[i];
      if (typed && m.type == BinaryType::Primitive) {
        if (nulls)
          fail(pos_, "a run of nulls covers the primitive member \"" + m.name + "\" of class " +
                         doc_.classes_[classIndex].name);
        PrimitiveType p = m.primitive;
        values.push_back(readPrimitive(p, "member \"" + m.name + "\""));
      } else if (nulls) {
        --nulls;
        values.push_back(nullAt(pos_));
      } else {
        std::string what = "member \"" + doc_.classes_[classIndex].members[i].name + "\"";
        values.push_back(readValueRecord(depth, nulls, what));
      }
    }
    if (nulls)
      fail(pos_, "a run of nulls goes " + std::to_string(nulls) + " past the last member of class " +
                     doc_.classes_[classIndex].name);
  }

  static Value nullAt(size_t at) {
    Value v;
    v.offset = static_cast<uint32_t>(at);
    return v;
  }

  // One value given by a record: inline object, reference, null (maybe a run) or boxed primitive.
  Value readValueRecord(int depth, uint32_t& nulls, std::string_view what) {
    size_t at = pos_;
    uint8_t code = u8(what);
    while (code == static_cast<uint8_t>(RecordType::BinaryLibrary)) {
      readLibrary(at);
      at = pos_;
      code = u8(what);
    }
    Value v = nullAt(at);
    switch (static_cast<RecordType>(code)) {
      case RecordType::ObjectNull:
        return v;
      case RecordType::ObjectNullMultiple256: {
        uint8_t n = u8("an ObjectNullMultiple256 record");
        if (n == 0) fail(at, "a run of zero nulls");
        nulls = n - 1u;
        return v;
      }
      case RecordType::ObjectNullMultiple: {
        int32_t n = i32("an ObjectNullMultiple record");
        if (n <= 0) fail(at, "a run of " + std::to_string(n) + " nulls");
        nulls = static_cast<uint32_t>(n) - 1u;
        return v;
      }
      case RecordType::MemberReference: {
        int32_t id = i32("a MemberReference record");
        if (id == 0) fail(at, "a reference to object id 0");
        v.kind = Value::Kind::Reference;
        v.reference = id;
        return v;
      }
      case RecordType::MemberPrimitiveTyped: {
        PrimitiveType p = primitiveCode("a MemberPrimitiveTyped record");
        v = readPrimitive(p, what);
        v.offset = static_cast<uint32_t>(at);
        return v;
      }
      default:
        if (isObjectRecord(code)) {
          v.kind = Value::Kind::Reference;
          v.reference = readObjectRecord(static_cast<RecordType>(code), at, depth + 1);
          return v;
        }
        if (recordTypeName(code) != "unknown")
          fail(at, "a " + std::string(recordTypeName(code)) + " record cannot stand as " + std::string(what));
        fail(at, "unknown record type " + std::to_string(code) + " where " + std::string(what) + " should be");
    }
  }

  static size_t minPrimitiveBytes(PrimitiveType p) {
    switch (p) {
      case PrimitiveType::Int16:
      case PrimitiveType::UInt16: return 2;
      case PrimitiveType::Int32:
      case PrimitiveType::UInt32:
      case PrimitiveType::Single: return 4;
      case PrimitiveType::Int64:
      case PrimitiveType::UInt64:
      case PrimitiveType::Double:
      case PrimitiveType::TimeSpan:
      case PrimitiveType::DateTime: return 8;
      default: return 1;  // Boolean, Byte, SByte, Char (UTF-8), Decimal (length-prefixed text)
    }
  }

  Value readPrimitive(PrimitiveType p, std::string_view what) {
    Value v = nullAt(pos_);
    v.kind = Value::Kind::Primitive;
    v.primitive = p;
    switch (p) {
      case PrimitiveType::Boolean: {
        uint8_t b = u8(what);
        if (b > 1) fail(v.offset, std::string(what) + ": Boolean byte " + std::to_string(b) + " is neither 0 nor 1");
        v.bits = b;
        break;
      }
      case PrimitiveType::Byte: v.bits = u8(what); break;
      case PrimitiveType::SByte: v.bits = static_cast<uint64_t>(int64_t{raw<int8_t>(what)}); break;
      case PrimitiveType::Int16: v.bits = static_cast<uint64_t>(int64_t{raw<int16_t>(what)}); break;
      case PrimitiveType::UInt16: v.bits = raw<uint16_t>(what); break;
      case PrimitiveType::Int32: v.bits = static_cast<uint64_t>(int64_t{raw<int32_t>(what)}); break;
      case PrimitiveType::UInt32: v.bits = raw<uint32_t>(what); break;
      case PrimitiveType::Int64:
      case PrimitiveType::UInt64:
      case PrimitiveType::TimeSpan:
      case PrimitiveType::DateTime:
      case PrimitiveType::Double: v.bits = raw<uint64_t>(what); break;
      case PrimitiveType::Single:
        v.bits = std::bit_cast<uint64_t>(static_cast<double>(std::bit_cast<float>(raw<uint32_t>(what))));
        break;
      case PrimitiveType::Char: v.bits = readChar(what); break;
      case PrimitiveType::Decimal: {
        std::string text = lengthPrefixed(what);
        if (!isDecimalText(text)) fail(v.offset, std::string(what) + ": \"" + text + "\" is not a decimal number");
        v.bits = doc_.decimals_.size();
        doc_.decimals_.push_back(std::move(text));
        break;
      }
      default:
        fail(v.offset, std::string(what) + " has the invalid primitive type " + std::to_string(static_cast<int>(p)));
    }
    return v;
  }

  uint32_t readChar(std::string_view what) {
    size_t at = pos_;
    uint8_t lead = u8(what);
    size_t n = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0) fail(at, std::string(what) + ": a Char that is not UTF-8");
    need(n - 1, what);
    std::string_view text(reinterpret_cast<const char*>(bytes_.data() + at), n);
    if (!isValidUtf8(text)) fail(at, std::string(what) + ": a Char that is not UTF-8");
    pos_ = at + n;
    uint32_t cp = n == 1 ? lead : lead & (0x7F >> n);
    for (size_t i = 1; i < n; ++i) cp = (cp << 6) | (bytes_[at + i] & 0x3F);
    return cp;
  }

  static bool isDecimalText(std::string_view t) {
    size_t i = 0;
    if (i < t.size() && t[i] == '-') ++i;
    size_t digits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
      ++i;
      while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
    }
    return digits > 0 && i == t.size();
  }

  int32_t readArray(RecordType type, size_t at, int depth) {
    const std::string name(recordTypeName(static_cast<uint8_t>(type)));
    int32_t id = i32("a " + name + " record");
    Object a;
    std::vector<int32_t> lengths;
    size_t total = 0;
    if (type == RecordType::BinaryArray) {
      size_t typeAt = pos_;
      uint8_t arrayType = u8("a BinaryArray record");
      if (arrayType > static_cast<uint8_t>(BinaryArrayType::RectangularOffset))
        fail(typeAt, "unknown BinaryArray type " + std::to_string(arrayType));
      a.arrayType = static_cast<BinaryArrayType>(arrayType);
      int32_t rank = count("the rank of a BinaryArray", 4);
      if (rank < 1 || rank > 32) fail(typeAt + 1, "a BinaryArray of rank " + std::to_string(rank));
      total = 1;
      for (int32_t r = 0; r < rank; ++r) {
        int32_t len = count("a BinaryArray length", 0);
        a.lengths.push_back(len);
        // A total beyond the value budget fails below; saturate rather than overflow.
        auto l = static_cast<size_t>(len);
        total = (l != 0 && total > SIZE_MAX / l) ? SIZE_MAX : total * l;
      }
      bool offsets = a.arrayType == BinaryArrayType::SingleOffset || a.arrayType == BinaryArrayType::JaggedOffset ||
                     a.arrayType == BinaryArrayType::RectangularOffset;
      for (int32_t r = 0; r < rank; ++r) a.lowerBounds.push_back(offsets ? i32("a BinaryArray lower bound") : 0);
      size_t elemAt = pos_;
      uint8_t code = u8("the element type of a BinaryArray");
      if (code > static_cast<uint8_t>(BinaryType::PrimitiveArray))
        fail(elemAt, "a BinaryArray has the unknown element type " + std::to_string(code));
      a.elementType = static_cast<BinaryType>(code);
      int32_t ignoredLibrary = 0;
      readTypeInfo(a.elementType, a.elementPrimitive, a.elementTypeName, ignoredLibrary, "a BinaryArray element");
    } else {
      int32_t len = count("the length of a " + name, 0);
      a.lengths.push_back(len);
      a.lowerBounds.push_back(0);
      total = static_cast<size_t>(len);
      if (type == RecordType::ArraySinglePrimitive) {
        a.elementType = BinaryType::Primitive;
        a.elementPrimitive = primitiveCode("the element type of an ArraySinglePrimitive");
      } else {
        a.elementType = type == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
      }
    }

    uint32_t index = addObject(Object::Kind::Array, id, at);
    {
      Object& o = doc_.objects_[index];
      o.arrayType = a.arrayType;
      o.lengths = std::move(a.lengths);
      o.lowerBounds = std::move(a.lowerBounds);
      o.elementType = a.elementType;
      o.elementPrimitive = a.elementPrimitive;
      o.elementTypeName = std::move(a.elementTypeName);
    }

    std::vector<Value> values;
    if (a.elementType == BinaryType::Primitive) {
      size_t minBytes = minPrimitiveBytes(a.elementPrimitive);
      if (total > remaining() / minBytes)
        fail(at, "a " + name + " of " + std::to_string(total) + " elements runs past the end of the stream");
      spendValues(total, at);
      values.reserve(total);
      for (size_t i = 0; i < total; ++i) values.push_back(readPrimitive(a.elementPrimitive, "an array element"));
    } else {
      spendValues(total, at);
      values.reserve(total);
      uint32_t nulls = 0;
      for (size_t i = 0; i < total; ++i) {
        if (nulls) {
          --nulls;
          values.push_back(nullAt(pos_));
        } else {
          values.push_back(readValueRecord(depth, nulls, "an array element"));
        }
      }
      if (nulls) fail(pos_, "a run of nulls goes " + std::to_string(nulls) + " past the end of an array");
    }
    doc_.objects_[index].values = std::move(values);
    return id;
  }

  // References may point forwards (the formatter writes nested objects after their owner).
  void resolve() const {
    for (const Object& o : doc_.objects_)
      for (const Value& v : o.values)
        if (v.kind == Value::Kind::Reference && !doc_.byId_.contains(v.reference))
          fail(v.offset, "a reference to object " + std::to_string(v.reference) + ", which the stream does not contain");
    const Object* root = doc_.find(doc_.rootId_);
    if (!root) fail(1, "the root object " + std::to_string(doc_.rootId_) + " is not in the stream");
  }

  std::span<const uint8_t> bytes_;
  ReadLimits limits_;
  size_t pos_ = 0;
  size_t valueBudget_;
  Document doc_;
};

Document readStream(std::span<const uint8_t> bytes, const ReadLimits& limits) {
  return StreamReader(bytes, limits).read();
}

std::optional<Document> tryReadStream(std::span<const uint8_t> bytes, std::string* error, const ReadLimits& limits) {
  try {
    return readStream(bytes, limits);
  } catch (const FormatError& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

}  // namespace platform::nrbf

#include "platform/nrbf/document.h"

#include <bit>
#include <limits>

namespace platform::nrbf {

FormatError::FormatError(size_t offset, const std::string& message)
    : std::runtime_error("at byte " + std::to_string(offset) + ": " + message), offset_(offset), message_(message) {}

double Value::asReal() const { return std::bit_cast<double>(bits); }

std::optional<int32_t> Value::asInt32() const {
  if (kind != Kind::Primitive) return std::nullopt;
  constexpr int64_t lo = std::numeric_limits<int32_t>::min();
  constexpr int64_t hi = std::numeric_limits<int32_t>::max();
  switch (primitive) {
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Int64: {
      int64_t v = asSigned();
      if (v < lo || v > hi) return std::nullopt;
      return static_cast<int32_t>(v);
    }
    case PrimitiveType::UInt64:
      if (bits > static_cast<uint64_t>(hi)) return std::nullopt;
      return static_cast<int32_t>(bits);
    default:
      return std::nullopt;
  }
}

const Object* Document::find(int32_t id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : &objects_[it->second];
}

std::string_view Document::libraryOf(const Object& object) const {
  if (object.kind != Object::Kind::Class) return {};
  const ClassInfo& info = classOf(object);
  if (!info.libraryId) return {};
  auto it = libraries_.find(*info.libraryId);
  return it == libraries_.end() ? std::string_view{} : std::string_view(it->second);
}

std::string_view Document::decimalText(const Value& value) const {
  if (value.kind != Value::Kind::Primitive || value.primitive != PrimitiveType::Decimal) return {};
  return value.bits < decimals_.size() ? std::string_view(decimals_[value.bits]) : std::string_view{};
}

const std::string* Document::stringOf(const Value& value) const {
  if (value.kind != Value::Kind::Reference) return nullptr;
  const Object* o = find(value.reference);
  return o && o->kind == Object::Kind::String ? &o->text : nullptr;
}

namespace {
std::string inQuotes(std::string_view text) {
  constexpr size_t kShown = 40;
  std::string out = "\"";
  out += text.substr(0, kShown);
  if (text.size() > kShown) out += "...";
  out += "\"";
  return out;
}
}  // namespace

std::string Document::describe(const Value& value) const {
  switch (value.kind) {
    case Value::Kind::Null:
      return "null";
    case Value::Kind::Primitive: {
      std::string type(primitiveTypeName(value.primitive));
      switch (value.primitive) {
        case PrimitiveType::Boolean: return type + (value.bits ? " true" : " false");
        case PrimitiveType::UInt64: return type + " " + std::to_string(value.bits);
        case PrimitiveType::Single:
        case PrimitiveType::Double: return type + " " + std::to_string(value.asReal());
        case PrimitiveType::Decimal: return type + " " + std::string(decimalText(value));
        default: return type + " " + std::to_string(value.asSigned());
      }
    }
    case Value::Kind::Reference: {
      const Object* o = find(value.reference);
      if (!o) return "a reference to missing object " + std::to_string(value.reference);
      switch (o->kind) {
        case Object::Kind::String: return "String " + inQuotes(o->text);
        case Object::Kind::Class: return "an object of class " + classOf(*o).name;
        case Object::Kind::Array: return "an array";
      }
    }
  }
  return "a value";
}

// --- MemberReader ------------------------------------------------------------------------

MemberReader::MemberReader(const Document& document, const Object& object) : document_(document), object_(object) {
  if (object.kind != Object::Kind::Class) throw FormatError(object.offset, "the object is not a class instance");
  const ClassInfo& info = document.classOf(object);
  byName_.reserve(info.members.size());
  for (uint32_t i = 0; i < info.members.size(); ++i)
    if (!byName_.emplace(info.members[i].name, i).second)
      throw FormatError(object.offset, "class " + info.name + " has two members named " + inQuotes(info.members[i].name));
}

const std::string& MemberReader::className() const { return document_.classOf(object_).name; }
std::string_view MemberReader::libraryName() const { return document_.libraryOf(object_); }
size_t MemberReader::memberCount() const { return object_.values.size(); }
bool MemberReader::has(std::string_view name) const { return byName_.contains(name); }

const Value* MemberReader::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &object_.values[it->second];
}

size_t MemberReader::offsetOf(std::string_view name) const {
  const Value* v = find(name);
  return v ? v->offset : object_.offset;
}

const Value& MemberReader::require(std::string_view name) const {
  const Value* v = find(name);
  if (!v) throw FormatError(object_.offset, "member " + inQuotes(name) + " of " + className() + " is missing");
  return *v;
}

void MemberReader::wrongKind(std::string_view name, const Value& value, std::string_view expected) const {
  throw FormatError(value.offset, "member " + inQuotes(name) + " should hold " + std::string(expected) + ", found " +
                                      document_.describe(value));
}

int32_t MemberReader::getInt32(std::string_view name) const {
  const Value& v = require(name);
  if (auto i = v.asInt32()) return *i;
  wrongKind(name, v, "an Int32");
}

bool MemberReader::getBoolean(std::string_view name) const {
  const Value& v = require(name);
  if (v.kind == Value::Kind::Primitive && v.primitive == PrimitiveType::Boolean) return v.bits != 0;
  wrongKind(name, v, "a Boolean");
}

std::string MemberReader::getString(std::string_view name) const {
  const Value& v = require(name);
  if (v.isNull()) return {};
  if (const std::string* s = document_.stringOf(v)) return *s;
  wrongKind(name, v, "a String");
}

}  // namespace platform::nrbf

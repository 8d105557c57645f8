#pragma once
// A general, bounded reader of [MS-NRBF] streams (what a .NET BinaryFormatter writes).
//
// Accepted: the SerializedStreamHeader; BinaryLibrary records before any record and before any
// member value; class records with and without member types (ClassWithMembersAndTypes,
// ClassWithMembers, the System... forms and ClassWithId, which repeats an earlier class's
// metadata); BinaryObjectString; the array records; member values as raw primitives,
// MemberPrimitiveTyped, inline strings, classes or arrays, MemberReference (to objects before or
// after it), ObjectNull, ObjectNullMultiple and ObjectNullMultiple256; MessageEnd. Remoting
// method records are refused.
//
// Every malformed stream is a FormatError naming the problem and its byte offset: truncation,
// an unknown record or type code, a length or count past the end of the stream, an object id
// used twice, a reference to an object or library the stream does not define, a Char that is
// not UTF-8. No length or count read from the stream is trusted before the bytes it promises
// are known to be there, so memory use stays proportional to the stream's size.
//
// Lenient where a .NET reader is: invalid UTF-8 in a string (a name or a value) becomes U+FFFD,
// one per maximal subpart (see utf8.h), so every string of a Document is valid UTF-8; bytes
// after MessageEnd are left unread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/nrbf/document.h"

namespace platform::nrbf {

struct ReadLimits {
  size_t maxStreamBytes = size_t{64} << 20;  // longer streams are refused outright
  int maxDepth = 64;                         // class and array records nested in member values
  // Values that runs of nulls may add beyond one per stream byte (a 5-byte ObjectNullMultiple
  // can stand for two billion nulls; this is what keeps it from costing as much memory).
  size_t extraNullValues = size_t{1} << 16;
};

// Throws FormatError.
Document readStream(std::span<const uint8_t> bytes, const ReadLimits& limits = {});
// The same without exceptions: nothing and the reason ("at byte N: ...") on failure.
std::optional<Document> tryReadStream(std::span<const uint8_t> bytes, std::string* error,
                                      const ReadLimits& limits = {});

}  // namespace platform::nrbf

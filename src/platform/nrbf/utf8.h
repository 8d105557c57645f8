#pragma once
// UTF-8 checks and repair for the strings of [MS-NRBF] streams. Repair follows the decoder
// that .NET uses for them: each maximal subpart of an ill-formed sequence (the longest prefix
// of a well-formed sequence, or else one byte) becomes one U+FFFD.

#include <string>
#include <string_view>

namespace platform::nrbf {

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool isValidUtf8(std::string_view text);

// text itself when it is valid; otherwise a copy with U+FFFD in place of each maximal
// subpart. The result is at most three times as long as text.
std::string toValidUtf8(std::string_view text);

}  // namespace platform::nrbf

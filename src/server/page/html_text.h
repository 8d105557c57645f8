#pragma once
// Text as it goes into a page: escaped for HTML, scores in points, dates in UTC.

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora::page {

// `text` made safe for element content and for double- or single-quoted attribute values:
// & < > " ' become references; what HTML forbids in its input (bytes that are no UTF-8,
// control characters other than tab, line feed and carriage return, noncharacters) becomes
// U+FFFD, so a stored name can neither open markup nor make the document invalid.
void AppendEscaped(std::string& out, std::string_view text);
std::string Escape(std::string_view text);

// Tenths of a point as points with one decimal: 572 -> "57.2", 5 -> "0.5", -15 -> "-1.5".
std::string FormatTenths(int64_t tenths);

// The UTC calendar day of a UNIX time: "2027-01-03".
std::string FormatDate(int64_t unixSeconds);
// The same instant as a machine-readable UTC time for <time datetime>: "2027-01-03T09:34:11Z".
std::string FormatInstant(int64_t unixSeconds);

}  // namespace velmora::page

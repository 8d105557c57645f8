#pragma once
// The frame every board page shares: a complete HTML5 document with its style inline (system
// fonts only, nothing fetched, no script), the game's name on top and a short footer.

#include <string>
#include <string_view>

namespace velmora::page {

// `title` is plain text (escaped here); `mainHtml` is markup already escaped by its maker.
std::string RenderDocument(std::string_view title, std::string_view mainHtml);

// The style sheet inside every page.
std::string_view PageStyle();

}  // namespace velmora::page

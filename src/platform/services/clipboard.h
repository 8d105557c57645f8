#pragma once
// The system clipboard, text only.
//
// The desktop backend installs a writer that hands the text to the window system's clipboard.
// Without one (headless, tests) the text is only kept here, so a test can read what the game
// copied. Either way lastText() is the last text given. Main thread only.

#include <functional>
#include <string>
#include <string_view>

namespace platform {

class Clipboard {
 public:
  // Returns whether the clipboard took the text (true when no writer is installed).
  using Writer = std::function<bool(const std::string& text)>;

  static bool setText(std::string_view text);
  // The last text given to setText (transient: changes with the next call).
  static const std::string& lastText();

  // An empty writer goes back to keeping the text only.
  static void setWriter(Writer writer);
  // Forgets the last text (tests); the writer stays.
  static void reset();
};

}  // namespace platform

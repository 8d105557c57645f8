// The clipboard: kept text without a system clipboard, handed over when one is installed.

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/services/clipboard.h"

using platform::Clipboard;

namespace {

struct ClipboardTest : ::testing::Test {
  void SetUp() override { Clipboard::reset(); }
  void TearDown() override {
    Clipboard::setWriter({});
    Clipboard::reset();
  }
};

TEST_F(ClipboardTest, TheTextIsKeptAndHandedToTheInstalledWriter) {
  EXPECT_TRUE(Clipboard::setText("first"));
  EXPECT_EQ(Clipboard::lastText(), "first");

  std::vector<std::string> given;
  bool accept = true;
  Clipboard::setWriter([&](const std::string& text) {
    given.push_back(text);
    return accept;
  });
  EXPECT_TRUE(Clipboard::setText("second"));
  accept = false;
  platform::LogCapture log;
  EXPECT_FALSE(Clipboard::setText("third")) << "a refusal is reported";
  EXPECT_TRUE(log.contains("clipboard"));
  EXPECT_EQ(given, (std::vector<std::string>{"second", "third"}));
  EXPECT_EQ(Clipboard::lastText(), "third");

  Clipboard::setWriter({});
  EXPECT_TRUE(Clipboard::setText("fourth"));
  EXPECT_EQ(given.size(), 2u) << "an empty writer goes back to keeping the text";
}

}  // namespace

// Sharing from the end screen and the settings menu: the picture in the temporary cache
// folder, the share text on the clipboard, and the popup that says where they went.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "outward_fixture.h"
#include "platform/services/clipboard.h"
#include "platform/automation/screen_capture.h"
#include "platform/ui/text.h"
#include "platform/automation/ui_dump.h"
#include "ui/ui_manager.h"

namespace velmora::test {
namespace {

// Reads in binary mode so that the \r\n inside the PNG signature arrives unchanged. A file that
// cannot be opened yields an empty string, which the size assertion in the picture test then
// catches.
std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Builds the number from four bytes, most significant first: 00 00 04 38 gives 0x438, which is
// 1080. The cast to unsigned char keeps a byte of 0x80 or more from being sign-extended over the
// higher bits, and at() throws when the bytes run out.
uint32_t BigEndian(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes.at(at + i));
  return v;
}

// Gives an empty string while the popup is missing or inactive, so a comparison with the expected
// text also proves that the popup is open. The label has to stay the popup's first child.
std::string PopupText() {
  UIManager* ui = UIManager::Instance();
  if (!ui || !ui->sharePopup || !ui->sharePopup->gameObject()->activeSelf()) return "";
  auto* label = ui->sharePopup->transform().child(0)->gameObject()->getComponent<platform::Text>();
  return label ? label->text() : "";
}

struct Share : LaterStart {
  void SetUp() override {
    LaterStart::SetUp();
    // The clipboard is reached through static calls and outlives a single test; without the reset,
    // the checks for an empty text could see what an earlier test copied.
    platform::Clipboard::reset();
  }
  std::filesystem::path picture() const { return dir.path() / "cache" / GameManager::kScreenshotFile; }
  void endRunWithScore(float score) {
    g->startRun();
    g->gm().currentScore = score;
    g->crash();
    // Written again after the crash, so that the run ends with exactly this score whatever the
    // crash did to it.
    g->gm().currentScore = score;
    g->gm()._EndGameButton();
    g->step();
  }
  platform::SolidFrameSource& frames() {
    // The cast is to a reference, so a capture source of another type throws std::bad_cast here
    // instead of giving null.
    return dynamic_cast<platform::SolidFrameSource&>(platform::ScreenCapture::of(g->engine()).source());
  }
};

TEST_F(Share, TheEndScreenLeavesAPictureOfTheScreenReplacedByTheNextAndTheTextOnTheClipboard) {
  endRunWithScore(57.26f);
  ASSERT_EQ(g->gm().currentGameState, GameState::End);
  frames().setColour(200, 10, 10);
  g->gm()._ShareButton();
  EXPECT_FALSE(std::filesystem::exists(picture())) << "taken once the frame is finished";
  g->step();
  const std::string first = ReadBytes(picture());
  // 24 bytes reach to the end of the picture's height: 8 of signature, 4 of chunk length, 4 of
  // chunk type, then width at 16 and height at 20.
  ASSERT_GE(first.size(), 24u);
  EXPECT_EQ(first.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(BigEndian(first, 16), static_cast<uint32_t>(platform::Screen::width()));
  EXPECT_EQ(BigEndian(first, 20), static_cast<uint32_t>(platform::Screen::height()));
  EXPECT_EQ(static_cast<unsigned char>(first.at(24)), 8u) << "8 bits per channel";
  EXPECT_EQ(static_cast<unsigned char>(first.at(25)), 2u) << "RGB, no alpha";
  // The score is shared with one decimal, rounded: 57.26 becomes 57.3.
  EXPECT_EQ(platform::Clipboard::lastText(), "I scored 57.3 in RUVO!");
  EXPECT_EQ(PopupText(), "Screenshot saved to " + picture().string() + "\nShare text copied to the clipboard");
  g->advance(1.0);
  const nlohmann::json dump = platform::DumpInterface(g->engine());
  const nlohmann::json* label = nullptr;
  for (const auto& e : dump["elements"])
    if (e["path"].get<std::string>().ends_with("SharePopup/Label")) label = &e;
  ASSERT_TRUE(label) << "the popup is on screen";
  EXPECT_TRUE((*label)["fits"].get<bool>()) << "the whole path can be read";
  EXPECT_GE((*label)["rect"]["y"].get<float>(), 0);

  // Another colour makes the second picture's bytes differ; with the same one, an untouched old
  // file would look just like a replaced one.
  frames().setColour(10, 200, 10);
  g->gm()._ShareButton();
  g->step();
  const std::string second = ReadBytes(picture());
  EXPECT_NE(second, first) << "the next capture replaces the file";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(picture().parent_path()), {}), 1)
      << "no second file, no temporary left behind";
}

TEST_F(Share, OnlyASelectedDifficultyShares) {
  endRunWithScore(3);
  // Changed only after the run has ended, so that just the share sees it. The two frames that
  // follow give a deferred capture time to happen, which makes the missing file and the empty
  // clipboard meaningful.
  g->gm().playerData.selectedDifficulty = 3;
  g->gm()._ShareButton();
  g->step(2);
  EXPECT_FALSE(std::filesystem::exists(picture()));
  EXPECT_EQ(platform::Clipboard::lastText(), "");
}

TEST_F(Share, TheSettingsShareCopiesTheStoreLinkAndTakesNoPicture) {
  g->gm()._OpenSettings();
  g->gm()._Setting_Share();
  EXPECT_EQ(platform::Clipboard::lastText(), "") << "after the frame";
  g->step();
  EXPECT_EQ(platform::Clipboard::lastText(),
            "Fly through RUVO with me! https://play.google.com/store/apps/details?id=org.velmora.game");
  EXPECT_EQ(PopupText(), "Share text copied to the clipboard");
  EXPECT_FALSE(std::filesystem::exists(picture()));
  EXPECT_EQ(g->gm().currentGameState, GameState::Main_Sub) << "the settings stay open";
}

}  // namespace
}  // namespace velmora::test

#include <gtest/gtest.h>

#include <string>

#include "screens_fixture.h"
#include "ui/static_texts.h"

namespace {

using namespace screens;

TEST(StaticTexts, CreditsNameEveryLibraryWithItsLicence) {
  const std::string credits(velmora::texts::CreditsBody());
  const char* lines[] = {
      "SDL2 - zlib licence",         "SDL2_mixer - zlib licence",        "Box2D - MIT licence",
      "libcurl - curl licence",      "nlohmann/json - MIT licence",      "stb - public domain / MIT licence",
      "GLM - MIT licence",           "libepoxy - MIT licence",           "CLI11 - BSD 3-Clause licence",
      "DejaVu fonts - Bitstream Vera / DejaVu licence", "League Spartan font - SIL Open Font Licence 1.1",
  };
  for (const char* line : lines) EXPECT_NE(credits.find(line), std::string::npos) << line;
}

TEST(StaticTexts, PanelsCarryTheirPagesInOrder) {
  Screens s;
  const UIManager& ui = *s.ui;
  ASSERT_EQ(static_cast<size_t>(ui.tutorialContentHolder->transform().childCount()), velmora::texts::TutorialPages().size());
  ASSERT_EQ(static_cast<size_t>(ui.helpContentHolder->transform().childCount()), velmora::texts::HelpPages().size());
  for (size_t i = 0; i < velmora::texts::TutorialPages().size(); ++i) {
    Transform* page = ui.tutorialContentHolder->transform().child(static_cast<int>(i));
    EXPECT_EQ(page->child(0)->gameObject()->getComponent<Text>()->text(), velmora::texts::TutorialPages()[i].title);
  }
  EXPECT_EQ(ui.exitPanel->transform().child(0)->gameObject()->getComponent<Text>()->text(), "Quit the game?");
}

}  // namespace

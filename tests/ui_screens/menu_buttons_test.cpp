// The main menu's buttons share their face with an icon: each label keeps to one line, at the
// window sizes players use in both orientations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens_fixture.h"

namespace {

using namespace screens;

TEST(MenuButtons, EachLabelBesideItsIconStaysOnOneLine) {
  // Three sizes by two modes give six fresh screens. Each size is passed unchanged in both modes.
  const Vector2 windows[] = {{1080, 1920}, {540, 960}, {800, 1280}};
  for (const Vector2 window : windows)
    for (bool landscapeMode : {false, true}) {
      Screens s(landscapeMode, window);
      s.ui->SetupMainMenu(s.game->record);
      s.t.step();
      const velmora::MainMenuContent& menu = landscapeMode ? s.ui->landscape : s.ui->portrait;
      std::vector<SceneObject*> buttons = {menu.profileButton->gameObject(), menu.shopButton->gameObject(),
                                           menu.challengeButton->gameObject(), menu.settingsButton->gameObject()};
      // These two have no field in the menu content, so they are looked up by name among the
      // direct children of mainMenu. A renamed one leaves the list at five, and a duplicate makes
      // it seven; the count of six catches both.
      for (const char* service : {"Leaderboards", "Achievements"})
        for (int i = 0; i < menu.mainMenu->transform().childCount(); ++i)
          if (menu.mainMenu->transform().child(i)->gameObject()->name() == service)
            buttons.push_back(menu.mainMenu->transform().child(i)->gameObject());
      ASSERT_EQ(buttons.size(), 6u);
      for (SceneObject* button : buttons) {
        SCOPED_TRACE(button->name() + (landscapeMode ? " landscape " : " portrait ") + std::to_string(int(window.x)));
        // The label has to be the button's first child, since the Text is fetched from child 0
        // without a search.
        Text* label = button->transform().child(0)->gameObject()->getComponent<Text>();
        ASSERT_NE(label, nullptr);
        std::vector<PlacedLine> lines;
        label->placeLines(lines);
        EXPECT_EQ(lines.size(), 1u) << "\"" << label->text() << "\" is not broken";
        ASSERT_FALSE(lines.empty());
        // One line is not enough: its range must also span the whole string, so a label cut short
        // fails too.
        EXPECT_EQ(lines[0].end - lines[0].begin, label->text().size());
      }
    }
}

}  // namespace

#pragma once
// The game service's own screen on the desktop: one overlay panel that lists the leaderboard
// bests and the achievements (locked, or unlocked with the date), with a close button.
// It knows nothing of the game: the service fills GameServicePanelContent with its texts.
//
//   GameServicePanel::open(engine, content);   // replaces a panel already open
//   GameServicePanel::close();
//
// The panel is its own root canvas (sorting order 1000, above the game's layers), survives
// scene loads, and blocks the pointer from reaching the game while it is open. Objects:
//   GameServicePanel/Backdrop
//   GameServicePanel/Window/Title                      the heading
//   GameServicePanel/Window/CloseButton(/Label)        "Close"
//   GameServicePanel/Window/List/Viewport/Content      the rows, top to bottom:
//     BestsHeading, Best_<i>/{Title, Value}, AchievementsHeading,
//     Achievement_<i>/{Icon, Title, State}
// Main thread only.

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace platform {

class Engine;
class Text;

struct GameServicePanelContent {
  struct Best {
    std::string title;  // "Easy"
    std::string value;  // "57.2", or the text for no score
  };
  struct Achievement {
    std::string title;
    bool unlocked = false;
    std::string date;  // "2026-12-24" when unlocked
  };
  std::string heading = "Leaderboards";
  std::string bestsHeading = "Best scores";
  std::string achievementsHeading = "Achievements";
  std::vector<Best> bests;
  std::vector<Achievement> achievements;
};

class GameServicePanel final : public Component {
 public:
  // Builds the panel in the engine's scene; returns it (valid for this frame).
  static GameServicePanel* open(Engine& engine, const GameServicePanelContent& content);
  // Destroys the open panel (gone at the end of the frame; isOpen() is false at once).
  static void close();
  static bool isOpen();
  static GameServicePanel* current();  // the open panel, or nullptr

  // Texts as shown, for tests and tools: the labels of one row, by object name.
  const Text* label(const std::string& rowName, const std::string& part) const;

  // Per-row text of an achievement's state.
  static std::string stateText(const GameServicePanelContent::Achievement& achievement);

 private:
  static Ref<GameServicePanel>& instance();
};

}  // namespace platform

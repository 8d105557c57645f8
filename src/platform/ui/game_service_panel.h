#pragma once
// The game service's own screens on the desktop: an overlay panel that lists either the
// leaderboard bests or the achievements (locked with their goal, or unlocked with the date),
// with a close button. It knows nothing of the game: the service fills
// GameServicePanelContent with its texts, and the game may set a GameServicePanelStyle (its
// colours, sprites and fonts, and how an icon is drawn) before a panel opens.
//
//   GameServicePanel::open(engine, content);   // replaces a panel already open
//   GameServicePanel::close();
//
// The panel is its own root canvas (sorting order 1000, above the game's layers), scaled to keep
// the window whole on screen; it survives scene loads, and blocks the pointer from reaching the
// game while it is open. Objects:
//   GameServicePanel/Backdrop
//   GameServicePanel/Window/Title                      the heading
//   GameServicePanel/Window/Summary                    "2 of 9 unlocked" (achievements)
//   GameServicePanel/Window/Status                     where the scores come from, when given
//   GameServicePanel/Window/CloseButton(/Label)        "Close"
//   GameServicePanel/Window/List/Viewport/Content      the rows, top to bottom (achievements on a
//                                                      wide screen: two columns, the close button
//                                                      in the window's top right corner):
//     leaderboards: BestsHeading, Best_<i>/{Icon, Title, Value}
//     global boards (in place of the bests): Board_<i>/{Icon, Title, Value} (the player's
//       rank), then its entries Board_<i>_Row_<j>/{Rank, Name, Value}
//     achievements: Achievement_<i>/{Icon, Title, Goal, State}
// Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class Engine;
class Text;
class Transform;

struct GameServicePanelContent {
  enum class Screen { Leaderboards, Achievements };
  struct Best {
    std::string title;  // "Easy"
    std::string value;  // "57.2", or the text for no score
    bool hasScore = false;
  };
  struct Achievement {
    std::string title;
    bool unlocked = false;
    std::string date;         // "2026-12-24" when unlocked
    std::string id;           // the service's identifier, for the style's icon
    std::string description;  // what earns it ("Play 25 games"); shown under the title
  };
  // One difficulty's global board: its top and the entries around the player, in rank order.
  struct BoardRow {
    std::string rank;   // "1"
    std::string name;   // the player's display name
    std::string value;  // "57.2"
    bool player = false;  // the local player's own entry
    bool gap = false;     // ranks left out between the top and the neighbours
  };
  struct Board {
    std::string title;       // "Easy"
    std::string playerLine;  // "Your rank: 12", or the text for no score
    std::vector<BoardRow> rows;
  };
  Screen screen = Screen::Leaderboards;
  std::string heading = "Leaderboards";
  std::string bestsHeading = "Best scores";
  std::vector<Best> bests;
  std::vector<Achievement> achievements;
  std::string status;         // a line under the title: where the scores come from
  std::vector<Board> boards;  // when given, shown in place of the bests
};

// How the panel is drawn. The defaults are a plain look of the toolkit's own; a game sets its
// panel, row and button sprites (SpriteLooks paths), colours and fonts. Icons: `icon` is an
// empty square rectangle of the row (the row's height less a margin) that the callback fills
// with pictures as it likes; without a callback it is a disc in `accent` or `locked`.
struct GameServicePanelStyle {
  using AchievementIcon = std::function<void(Engine&, Transform& icon, const GameServicePanelContent::Achievement&)>;
  using BestIcon = std::function<void(Engine&, Transform& icon, size_t index, const GameServicePanelContent::Best&)>;

  Color backdrop{0, 0, 0, 0.6f};
  Color window{0.12f, 0.13f, 0.18f, 1};
  std::string windowSprite;  // empty: a plain rectangle; otherwise drawn sliced
  Color row{1, 1, 1, 0.06f};
  Color lockedRow{1, 1, 1, 0.03f};
  std::string rowSprite;
  Color button{0.25f, 0.45f, 0.85f, 1};
  Color buttonText = Color::white();
  std::string buttonSprite;
  Color text = Color::white();
  Color dim{0.62f, 0.62f, 0.66f, 1};         // goals and missing scores
  Color accent{1, 0.78f, 0.2f, 1};           // unlocked states, scores, the headings' rule
  Color locked{0.45f, 0.45f, 0.5f, 1};       // locked titles and states
  Color titleOutline = Color::clear();
  std::string titleFont;  // a font file for the title (empty: the default face)
  int titleSize = 64;
  int headingSize = 48;
  int rowSize = 40;
  int detailSize = 30;
  AchievementIcon achievementIcon;
  BestIcon bestIcon;
};

class GameServicePanel final : public Component {
 public:
  // Builds the panel in the engine's scene; returns it (valid for this frame).
  static GameServicePanel* open(Engine& engine, const GameServicePanelContent& content);
  // Destroys the open panel (gone at the end of the frame; isOpen() is false at once).
  static void close();
  static bool isOpen();
  static GameServicePanel* current();  // the open panel, or nullptr

  // The look of panels opened from now on; resetStyle() brings back the defaults.
  static void setStyle(GameServicePanelStyle style);
  static void resetStyle();
  static const GameServicePanelStyle& style();

  // Counts the panels opened: tells a panel from the one that replaced it.
  uint64_t serial() const { return serial_; }

  // Texts as shown, for tests and tools: the labels of one row, by object name.
  const Text* label(const std::string& rowName, const std::string& part) const;

  // Per-row text of an achievement's state.
  static std::string stateText(const GameServicePanelContent::Achievement& achievement);
  // "2 of 9 unlocked".
  static std::string summaryText(const std::vector<GameServicePanelContent::Achievement>& achievements);

 private:
  static Ref<GameServicePanel>& instance();
  static GameServicePanelStyle& mutableStyle();

  uint64_t serial_ = 0;
};

}  // namespace platform

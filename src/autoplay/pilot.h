#pragma once
// The autoplay pilot: plays the game as a player would. Between frames it looks at the game
// (the corridor ahead, the open panels, the record) and decides the next frame's input: the
// pointer held or released while flying, presses on the buttons the screen shows otherwise.
// Every event it makes is also written as a line of the scripted-input format, so a session
// can be replayed without it.
//
// Between runs it replays from the end screen; every few runs it goes home instead, sets the
// difficulty it is told to fly, visits the shop (buys the cheapest skin it can afford and
// wears it, or a power-up second) and pays coins for a challenge.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/game_types.h"
#include "platform/core/engine_system.h"
#include "autoplay/steering.h"
#include "platform/core/math.h"

namespace platform {
class Button;
class Engine;
}  // namespace platform

namespace velmora {

class GameManager;
class ShopManager;

struct PilotPlan {
  // Difficulty of each run in turn (cycled); empty: fly whatever is selected.
  std::vector<GameMode> difficulties;
  // Go home for errands (difficulty, shop, challenges) after every this many runs.
  int errandEvery = 3;
  // Stop steering once a run has flown this long (0: never), so that short sessions end.
  double maxFlightSeconds = 0;
};

class Pilot final : public platform::EngineSystem {
 public:
  static Pilot& install(platform::Engine& engine, PilotPlan plan);

  // The script lines of every event made so far ("FRAME down X Y", "FRAME up").
  const std::string& script() const { return script_; }
  // Runs seen to their end screen.
  int runsEnded() const { return runsEnded_; }

  void endFrame(platform::Engine& engine) override;

 private:
  enum class Errand { None, Shop, Challenges };

  void fly(platform::Engine& engine, GameManager& gm);
  void answerScreens(platform::Engine& engine, GameManager& gm);
  // Presses the difficulty button towards the wanted one; false when none can be pressed.
  bool pickDifficulty(platform::Engine& engine, GameManager& gm);
  bool shopStep(platform::Engine& engine, GameManager& gm);
  bool challengeStep(platform::Engine& engine, GameManager& gm);
  // Presses the first visible, interactable button bound to the handler; false when none shows.
  bool pressHandler(platform::Engine& engine, std::string_view handler);
  bool handlerShows(std::string_view handler) const;
  bool pressCard(platform::Engine& engine, ShopManager& shop, const std::string& id);
  bool press(platform::Engine& engine, platform::Button* button);
  void down(platform::Engine& engine, platform::Vector2 screenPoint);
  void up(platform::Engine& engine);
  GameMode wantedDifficulty() const;

  PilotPlan plan_;
  std::string script_;
  uint64_t eventFrame_ = 0;  // the frame the event being made is for
  bool holding_ = false;
  bool releaseNext_ = false;
  int wait_ = 0;  // frames to let a panel settle before the next press
  int runsEnded_ = 0;
  bool wasEnded_ = false;
  Errand errand_ = Errand::None;
  int errandSteps_ = 0;
  int errandsDoneAt_ = -1;  // runsEnded_ when the last errands were run
  struct ModePress {
    int button = -1;  // the last difficulty button pressed (0 next, 1 previous), -1 none
    int from = 0;     // selectedDifficulty before that press
  };
  ModePress modePress_;
  bool deadModeButtons_[2] = {false, false};  // buttons whose press changed nothing
  std::string pickedSkin_;
  double flown_ = 0;  // seconds flown in the current run
  steering::Memory steering_;  // the flight the look-ahead follows
};

}  // namespace velmora

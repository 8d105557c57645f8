/*
 * Turns the state of the game into at most one pointer event per frame, sent to the live input and
 * appended to the script. endFrame picks the source of that event in a fixed order: a pending
 * release, the first press of a run, flight, letting go after flight, the settling wait, and then
 * the open screens. answerScreens works without a plan held across frames: it looks at what shows,
 * presses one button and is asked again once that press has settled. What must outlast a press
 * (the errand, its step, the skin picked, the last difficulty button) is kept in members.
 */
#include "autoplay/pilot.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "autoplay/steering.h"
#include "data/database_manager.h"
#include "flow/game_manager.h"
#include "meta/challenges_manager.h"
#include "meta/shop_manager.h"
#include "platform/core/log.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/ui.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_system.h"
#include "ui/ui_manager.h"
#include "world/level_controller.h"
#include "world/player_controller.h"

namespace velmora {

namespace {

// Frames a panel gets to open or close before the pilot presses again (its tweens last less).
constexpr int kSettleFrames = 40;

// The RectTransform test comes last and is what lets press() use the found rect without a null
// check of its own. A null button counts as not showing.
bool Shows(platform::Button* button) {
  return button && button->gameObject()->activeInHierarchy() && button->isInteractable() &&
         platform::RectTransform::find(&button->transform());
}

}  // namespace

// Installing again keeps the existing pilot with its script and run count, and swaps just the
// plan.
Pilot& Pilot::install(platform::Engine& engine, PilotPlan plan) {
  Pilot* pilot = engine.system<Pilot>();
  if (!pilot) pilot = engine.addSystem(std::make_unique<Pilot>());
  pilot->plan_ = std::move(plan);
  return *pilot;
}

// Indexed by finished runs, so the choice changes when a run ends, not when one starts. With two
// difficulties and 3 runs ended, 3 % 2 = 1 picks the second.
GameMode Pilot::wantedDifficulty() const {
  if (plan_.difficulties.empty()) return GameMode::Normal;
  return plan_.difficulties[static_cast<size_t>(runsEnded_) % plan_.difficulties.size()];
}

// Sends a press to the input and writes the same press to the script, for the frame in
// eventFrame_, so endFrame must have set that first.
void Pilot::down(platform::Engine& engine, platform::Vector2 point) {
  // Script points have their origin at the top left; the input's at the bottom left.
  const float height = platform::UISystem::of(engine).screenSize().y;
  // The script holds whole pixels, so the live pointer is moved to the rounded point too;
  // otherwise a replay would press elsewhere than this session did. With a height of 1080 and
  // point.y 270.4, the script gets 810 and the live input 1080 - 810 = 270.
  const int x = static_cast<int>(std::lround(point.x));
  const int y = static_cast<int>(std::lround(height - point.y));
  script_ += std::to_string(eventFrame_) + " down " + std::to_string(x) + " " + std::to_string(y) + "\n";
  platform::InputState& input = platform::InputState::of(engine);
  input.mouseMove({static_cast<float>(x), height - static_cast<float>(y)});
  input.mouseButton(0, true);
  holding_ = true;
}

// Releases without moving: the script line carries no point, and the pointer stays where down()
// put it.
void Pilot::up(platform::Engine& engine) {
  script_ += std::to_string(eventFrame_) + " up\n";
  platform::InputState::of(engine).mouseButton(0, false);
  holding_ = false;
}

// Starts a click that spans two frames: the button goes down now and endFrame lets it go on its
// next call. True means that the pointer was pressed, not that the game acted on it, so callers
// look at the game state later.
bool Pilot::press(platform::Engine& engine, platform::Button* button) {
  if (!Shows(button)) return false;
  platform::RectTransform* rect = platform::RectTransform::find(&button->transform());
  const platform::Vector2 size = platform::UISystem::of(engine).screenSize();
  platform::Vector2 centre = rect->worldRect().center();
  // A button can be active and still lie off the screen, for instance scrolled or slid away; a
  // press there would hit nothing.
  if (centre.x < 0 || centre.y < 0 || centre.x > size.x || centre.y > size.y) return false;
  down(engine, centre);
  releaseNext_ = true;
  // The countdown begins after the release, since endFrame returns before reaching it on the
  // releasing frame.
  wait_ = kSettleFrames;
  return true;
}

// Several buttons may be bound to one handler; those that are hidden or off the screen are passed
// over until one takes the press.
bool Pilot::pressHandler(platform::Engine& engine, std::string_view handler) {
  UIManager* ui = UIManager::Instance();
  if (!ui) return false;
  for (platform::Button* b : ui->HandlerButtons(handler))
    if (press(engine, b)) return true;
  return false;
}

// Unlike pressHandler this sends no event and doesn't ask whether the button's centre is on the
// screen, so it can be true where a press would be refused.
bool Pilot::handlerShows(std::string_view handler) const {
  UIManager* ui = UIManager::Instance();
  if (!ui) return false;
  for (platform::Button* b : ui->HandlerButtons(handler))
    if (Shows(b)) return true;
  return false;
}

// Each path below returns after at most one event, so a press and a release never share a frame.
void Pilot::endFrame(platform::Engine& engine) {
  // The frame just finished can no longer see new input, so events are stamped with the next one.
  eventFrame_ = engine.time().frameCount + 1;
  // Comes before everything else, so a click is finished whatever the game has switched to in the
  // meantime.
  if (releaseNext_) {
    releaseNext_ = false;
    up(engine);
    return;
  }
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // Counts the change into End, not the frames spent there; otherwise one end screen would count
  // as many runs.
  if (gm->currentGameState == GameState::End && wasEnded_ == false) ++runsEnded_;
  wasEnded_ = gm->currentGameState == GameState::End;

  // A run waits for its first press after a start or a continue. The pilot means to fly: it
  // presses, and from the next frame on its steering decides whether to keep holding.
  if (gm->IsAwaitingFirstPress()) {
    const platform::Vector2 size = platform::UISystem::of(engine).screenSize();
    // The press is sent once and then kept down, so waiting several frames here adds no further
    // script lines.
    if (!holding_) down(engine, {size.x / 2, size.y / 2});
    return;
  }
  PlayerController* player = PlayerController::Instance();
  const bool flying = gm->currentGameState == GameState::Game && gm->isGameStarted && player && !player->isDead;
  // Cleared on the end screen and not when flight stops, so a pause in the middle of a run doesn't
  // restart its time.
  if (gm->currentGameState == GameState::End) flown_ = 0;
  if (flying) {
    flown_ += engine.time().deltaTime;
    if (plan_.maxFlightSeconds > 0 && flown_ > plan_.maxFlightSeconds) {
      // Tired: climbs into the ceiling.
      if (!holding_) {
        const platform::Vector2 size = platform::UISystem::of(engine).screenSize();
        down(engine, {size.x / 2, size.y / 2});
      }
      // Returning before fly() keeps the steering from letting go again.
      return;
    }
    fly(engine, *gm);
    return;
  }
  // A pointer still held from flight is let go on a frame of its own; a button pressed while it
  // was down would get no fresh press.
  if (holding_) {
    up(engine);
    return;
  }
  // Runs down only on frames that get this far, so flight neither waits for it nor uses it up.
  if (wait_ > 0) {
    --wait_;
    return;
  }
  answerScreens(engine, *gm);
}

// Asks the steering whether to hold and turns the answer into an event only when it differs from
// the current state, so a long climb costs two script lines, not one per frame.
void Pilot::fly(platform::Engine& engine, GameManager& gm) {
  LevelController* level = LevelController::Instance();
  PlayerController* player = PlayerController::Instance();
  if (!level || !player) return;
  // Used when the player has no sphere collider to read a radius from.
  float radius = 0.25f;
  if (auto* shape = player->getComponent<platform::SphereCollider>()) radius = shape->radius();
  // Negated because gravity points down in y: -9.81 becomes a downward pull of 9.81.
  const float gravity = -platform::PhysicsWorld::of(engine).gravity().y;
  // steering_ is handed back on each call, so the steering can build on what it kept from the
  // frames before.
  const bool hold = steering::ShouldHold(*level, *player, gravity, radius, true, &steering_);
  (void)gm;
  if (hold == holding_) return;
  if (hold) {
    const platform::Vector2 size = platform::UISystem::of(engine).screenSize();
    down(engine, {size.x / 2, size.y / 2});
  } else {
    up(engine);
  }
}

// Makes at most one press per call, trying the topmost panels first because they cover the rest.
// When nothing can be pressed no wait is set, and the same checks run again on the next frame.
void Pilot::answerScreens(platform::Engine& engine, GameManager& gm) {
  // Panels over everything: later for the rating, closed for the rest.
  for (std::string_view handler : {"_AskRatingsLater", "_CloseUpdateDetailsPanel", "_CloseUpdateAvailablePanel",
                                   "_CloseFreeRewardsPanel", "_CloseExitPanel", "_CloseFirstRunMenu"})
    if (pressHandler(engine, handler)) return;

  // The continue screen: keys when there are enough, otherwise the run ends.
  if (handlerShows("_ContinueWithKeyButton") || handlerShows("_EndGameButton")) {
    // Also falls through to ending the run when there are keys enough but the button can't be
    // pressed.
    if (gm.playerData.keys >= gm.keysToContinue && pressHandler(engine, "_ContinueWithKeyButton")) return;
    pressHandler(engine, "_EndGameButton");
    return;
  }
  if (pressHandler(engine, "_ResumeGameButton")) return;

  if (gm.currentGameState == GameState::End) {
    // max(1, ...) keeps a plan with 0 or less from dividing by zero; it then means errands after
    // each run. With errandEvery 3, runs 3, 6 and 9 lead home.
    const bool errandsDue = runsEnded_ % std::max(1, plan_.errandEvery) == 0;
    // The difficulty buttons are pressed from the main menu, so a change of mode also means
    // leaving the end screen by ResetGame.
    const bool otherMode = !plan_.difficulties.empty() && gm.playerData.selectedDifficulty != static_cast<int>(wantedDifficulty());
    if (!(errandsDue || otherMode) && pressHandler(engine, "ReplayGame")) return;
    pressHandler(engine, "ResetGame");
    return;
  }

  if (gm.currentGameState == GameState::Main_Sub) {
    // A step that returns false has nothing left to press, and control drops to the close buttons
    // below, which lead back to the main menu.
    if (errand_ == Errand::Shop && shopStep(engine, gm)) return;
    if (errand_ == Errand::Challenges && challengeStep(engine, gm)) return;
    for (std::string_view handler : {"_CloseShop", "_CloseChallengesMenu", "_CloseProfileMenu", "_CloseHelpPanel",
                                     "_CloseCreditsPanel"})
      if (pressHandler(engine, handler)) return;
    return;
  }
  if (gm.currentGameState == GameState::Main_Setting_Sub) {
    pressHandler(engine, "_CloseSettings");
    return;
  }
  if (gm.currentGameState != GameState::Main) return;

  // The main menu: the difficulty wanted, the errands due, then a run.
  if (!plan_.difficulties.empty() && pickDifficulty(engine, gm)) return;
  // errandsDoneAt_ stops the round from starting over: on the way back from the last errand
  // runsEnded_ is still the same multiple.
  if (runsEnded_ > 0 && runsEnded_ % std::max(1, plan_.errandEvery) == 0 && errandsDoneAt_ != runsEnded_) {
    // errand_ is set before the press, so a menu that can't be opened is skipped at once instead
    // of being tried forever. The round goes None, Shop, Challenges, None, one stage for each
    // return to the main menu.
    if (errand_ == Errand::None) {
      errand_ = Errand::Shop;
      errandSteps_ = 0;
      if (pressHandler(engine, "_OpenShop")) return;
    }
    if (errand_ == Errand::Shop) {
      errand_ = Errand::Challenges;
      errandSteps_ = 0;
      if (pressHandler(engine, "_OpenChallengesMenu")) return;
    }
    errand_ = Errand::None;
    errandsDoneAt_ = runsEnded_;
  }
  pressHandler(engine, "StartGame");
}

// Moves one mode per call and judges that press on the next call, by when it has settled. False
// covers both a difficulty already right and one that can't be reached; either way the caller goes
// on to the errands and the run.
bool Pilot::pickDifficulty(platform::Engine& engine, GameManager& gm) {
  static constexpr const char* kButtons[] = {"_SelectNextGameMode", "_SelectPrevGameMode"};
  const int current = gm.playerData.selectedDifficulty;
  // A press that left the value as it was: that button does nothing here, so pressing it again
  // would only spin (the run is then flown on whatever is selected).
  if (modePress_.button >= 0) {
    if (modePress_.from == current) {
      deadModeButtons_[modePress_.button] = true;
      platform::Log::warning(std::string("autoplay: ") + kButtons[modePress_.button] +
                             " changes nothing (selectedDifficulty " + std::to_string(current) +
                             "); the pilot stops pressing it");
    }
    // Each press is judged once; left set, it would be compared again with a value that later
    // presses had changed.
    modePress_.button = -1;
  }
  const int wanted = static_cast<int>(wantedDifficulty());
  if (current == wanted) return false;
  // From a value outside the three the buttons go on as if from Normal; the arithmetic stays
  // within 0..2 whatever the record holds.
  const int from = current >= 0 && current <= 2 ? current : static_cast<int>(GameMode::Normal);
  // The modes form a ring of three, and the shorter way round is taken. From 2 to 0: (0 - 2 + 3) %
  // 3 = 1, so next. From 0 to 2: 5 % 3 = 2, so previous.
  int button = (wanted - from + 3) % 3 == 1 ? 0 : 1;
  // The other button reaches the same mode the long way, in two presses instead of one.
  if (deadModeButtons_[button]) button = 1 - button;
  if (deadModeButtons_[button] || !pressHandler(engine, kButtons[button])) return false;
  modePress_ = {button, current};
  return true;
}

// A small state machine over errandSteps_: true means a press was made and the next call continues
// from the following step. Each step advances the counter before it presses, so none is tried
// twice, and the calls to itself end because they always move towards the default case.
bool Pilot::shopStep(platform::Engine& engine, GameManager& gm) {
  ShopManager* shop = ShopManager::Instance();
  DatabaseManager* db = shop ? shop->dbManager.get() : nullptr;
  if (!shop || !db) return false;
  switch (errandSteps_) {
    case 0: {  // look at the cheapest skin not owned that the coins pay for
      ++errandSteps_;
      const PlayerSkin* best = nullptr;
      for (const PlayerSkin& skin : db->basePlayerSkinData.playerSkins) {
        const auto& owned = gm.playerData.unlockedSkinIds;
        if (std::find(owned.begin(), owned.end(), skin.skinID) != owned.end()) continue;
        // On equal cost the skin listed first stays, as only a strictly cheaper one replaces it.
        if (skin.cost > gm.playerData.currency || (best && best->cost <= skin.cost)) continue;
        best = &skin;
      }
      if (!best) {
        errandSteps_ = 3;
        return shopStep(engine, gm);
      }
      // Kept in a member because steps 1 and 2 run many frames later.
      pickedSkin_ = best->skinID;
      if (!pressCard(engine, *shop, pickedSkin_)) {
        errandSteps_ = 3;
        return shopStep(engine, gm);
      }
      return true;
    }
    case 1:  // buy it
      ++errandSteps_;
      if (shop->buyButton && press(engine, shop->buyButton->getComponent<platform::Button>())) return true;
      // Without a purchase there is nothing to wear, so step 2 is passed over.
      errandSteps_ = 3;
      return shopStep(engine, gm);
    case 2:  // wear it
      ++errandSteps_;
      if (pressCard(engine, *shop, pickedSkin_)) return true;
      return shopStep(engine, gm);
    case 3:
      ++errandSteps_;
      if (pressHandler(engine, "_OpenShopPowerupSection")) return true;
      return shopStep(engine, gm);
    case 4:  // a second more of double score, when the coins run to it
      ++errandSteps_;
      if (gm.playerData.currency >= 500 && pressHandler(engine, "_Powerup_Score2xUpgrade")) return true;
      return shopStep(engine, gm);
    default:
      return false;  // closes the shop
  }
}

// Finds the card by its object's name, which has to equal the skin id. The first match decides:
// false is returned if it can't be pressed, without looking further.
bool Pilot::pressCard(platform::Engine& engine, ShopManager& shop, const std::string& id) {
  platform::GridLayoutGroup* holder = shop.playerContentHolder.get();
  if (!holder) return false;
  for (platform::Transform* child : holder->transform().children()) {
    if (child->gameObject()->name() != id) continue;
    platform::Button* button = child->gameObject()->getComponent<platform::Button>();
    // Only a card the scroll view shows can be tapped.
    if (platform::ScrollRect* view = shop.mainHolder.get()) {
      platform::RectTransform* port = view->viewport();
      platform::RectTransform* card = platform::RectTransform::find(child);
      if (port && card && !port->worldRect().contains(card->worldRect().center())) return false;
    }
    return press(engine, button);
  }
  return false;
}

// errandSteps_ is the index of the next slot here. Slots that can't be paid for or pressed are
// used up in the same call; setting 3 after a press makes the next call return false, which closes
// the menu.
bool Pilot::challengeStep(platform::Engine& engine, GameManager& gm) {
  if (errandSteps_ >= 3) return false;
  const int price = ChallengesManager::PriceForLevel(gm.playerData.scoreMultiplierLevel);
  static constexpr const char* kSlots[] = {"_Challenge1_CompleteByCoin", "_Challenge2_CompleteByCoin",
                                           "_Challenge3_CompleteByCoin"};
  while (errandSteps_ < 3) {
    const char* handler = kSlots[errandSteps_++];
    // One challenge a visit: the coins also buy the shop's things.
    if (gm.playerData.currency >= price && pressHandler(engine, handler)) {
      errandSteps_ = 3;
      return true;
    }
  }
  return false;
}

}  // namespace velmora

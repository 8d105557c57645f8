#pragma once
// What the interface reads of the game without knowing the game flow: the hub (GameManager)
// implements it and the scene builder hands it to UIManager::SetGameView. Everything the
// screens show beyond this comes as arguments of the setup operations.

namespace velmora {

class PlayerData;

struct GameView {
  virtual ~GameView() = default;
  // The live player record; nullptr before it has been loaded.
  virtual const PlayerData* ViewedPlayerData() const = 0;
};

}  // namespace velmora

#pragma once
// The game's look for the game service's own screens (leaderboards, achievements): the
// panel, rows, button and colours of the game's interface, a medal per difficulty and a drawn
// icon per achievement (its goal's pictogram and threshold; greyed with a padlock while locked).

namespace velmora {

// Sets platform::GameServicePanel's style. Again is harmless.
void RegisterServiceScreenLooks();

}  // namespace velmora

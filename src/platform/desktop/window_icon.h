#pragma once
// The window's icon, drawn by code: the corridor seen from inside, frames narrowing to a
// bright point, on the game's night blue.

#include <cstdint>
#include <vector>

struct SDL_Window;

namespace platform {

// RGBA8, size x size, top row first.
std::vector<uint8_t> DrawWindowIcon(int size);
void SetWindowIcon(SDL_Window* window);

}  // namespace platform

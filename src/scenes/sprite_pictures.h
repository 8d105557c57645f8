#pragma once
// What the renderer draws for the game's sprite paths: the shape of each interface sprite
// and the scene of each shop icon of content (a skin's avatar, a block style's row of blocks,
// a theme's colours on a block style), built from the catalogue.
//
//   "Sprites/Icons/PlayerSkins/<slug>"       the skin's avatar, "Prefabs/PlayerSkins/<slug>"
//   "Sprites/Icons/Blocks/<blockID>"         a row of the style's base block in its own colours
//   "Sprites/Icons/Themes/<blockID>__<themeID>"
//                                            the same row in the theme's first palette (block
//                                            colour outside, background colour inside) on the
//                                            theme's background

namespace velmora {

// Fills the renderer's tables (platform::SpriteLooks, platform::IconScenes). Again is harmless.
void RegisterSpritePictures();

}  // namespace velmora

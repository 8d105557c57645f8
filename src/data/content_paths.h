#pragma once
// Resource paths built from catalogue fields: where a skin's avatar template, the block
// style's templates and the shop icons live.

#include <string>
#include <string_view>

namespace velmora {

// The folders of the shop's content icons.
inline constexpr std::string_view kSkinIconsFolder = "Sprites/Icons/PlayerSkins/";
inline constexpr std::string_view kBlockIconsFolder = "Sprites/Icons/Blocks/";
inline constexpr std::string_view kThemeIconsFolder = "Sprites/Icons/Themes/";
// Between the block style and the theme of a theme icon's name.
inline constexpr std::string_view kThemeIconSeparator = "__";

// "Prefabs/PlayerSkins/<skinSlug>"
inline std::string SkinTemplatePath(std::string_view skinSlug) {
  return "Prefabs/PlayerSkins/" + std::string(skinSlug);
}
// "Sprites/Icons/PlayerSkins/<skinSlug>"
inline std::string SkinIconPath(std::string_view skinSlug) {
  return std::string(kSkinIconsFolder) + std::string(skinSlug);
}
// One picture per pair of block style and theme: "Sprites/Icons/Themes/<blockID>__<themeID>"
inline std::string ThemeIconPath(std::string_view blockID, std::string_view themeID) {
  return std::string(kThemeIconsFolder) + std::string(blockID) + std::string(kThemeIconSeparator) + std::string(themeID);
}
// "Sprites/Icons/Blocks/<blockID>"
inline std::string BlockIconPath(std::string_view blockID) {
  return std::string(kBlockIconsFolder) + std::string(blockID);
}
// templateName is one of "BaseBlock", "AdvancedBlock", "AdvancedBlock2", "ExtraBlock".
inline std::string BlockTemplatePath(std::string_view blockID, std::string_view templateName) {
  return "Prefabs/Blocks/" + std::string(blockID) + "/" + std::string(templateName);
}

}  // namespace velmora

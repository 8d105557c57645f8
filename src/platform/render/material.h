#pragma once
// Surface settings shared by every renderer that names the same material.
//
// Materials live in the engine's RenderWorld, by name, for the engine's whole life (they are
// content, like templates): a change to one is seen by every renderer using it. Per-renderer
// differences go in the renderer's PropertyBlock instead, which wins over the material.
//
// Standard property names: "_Color" (colour), "_Metallic" (float), "_Glossiness" or
// "_Smoothness" (float), "_EmissionColor" (colour). Any other name is kept in `extra`.
//
// Template settings (on MeshRenderer and ParticleSystem):
//   "material": "BlockGlow"                  a material of the engine's library, by name
//   "material": { "name": "BlockGlow", "color": "#FF8800", "metallic": 0.3,
//                 "smoothness": 0.6, "emission": "#FF8800", "emissionEnabled": true }
//                                            defines it; the first definition of a name wins
//   "color", "metallic", "smoothness", "emission", "emissionEnabled" on the renderer itself
//                                            an unnamed material, shared by every renderer
//                                            with exactly the same values
// "emissionEnabled" defaults to true when "emission" is given. Without any of these a renderer
// uses the library's "Default" material (white, not metallic, no emission).

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/render/property_block.h"

namespace platform {

class Fields;

class Material {
 public:
  std::string name;
  Color color = Color::white();
  float metallic = 0;        // 0..1
  float smoothness = 0.5f;   // 0..1
  Color emissionColor = Color::black();
  bool emissionEnabled = false;  // a glowing material
  PropertyBlock extra;           // properties outside the standard set

  // Standard names map to the fields above; false when the material has no such value.
  bool tryGetColor(std::string_view property, Color& out) const;
  bool tryGetFloat(std::string_view property, float& out) const;
  void setColor(std::string_view property, const Color& value);
  void setFloat(std::string_view property, float value);

  // Same surface (name and extra properties aside).
  bool sameSettings(const Material& other) const;
};

// What a template asked for: a library name, a definition, or nothing (the default material).
struct MaterialSpec {
  std::string name;                   // empty with a definition: an unnamed material
  std::optional<Material> definition;
  bool isDefault() const { return name.empty() && !definition; }
};

// Reads the material settings described above; errors name the field.
MaterialSpec readMaterialSettings(Fields& fields);

// The library key of an unnamed definition: equal settings give equal keys.
std::string inlineMaterialKey(const Material& definition);

// A glowing block style's "_EmissionColor" as a share of its block colour, alpha included:
// enough for the blocks to bloom in their palette's colour, little enough that the faces keep
// their shading instead of clipping to white.
inline constexpr float kBlockGlowEmission = 0.25f;

}  // namespace platform

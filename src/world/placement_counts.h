#pragma once
// What the block stream placed since the corridor was last set up: each kind its rule drew and
// placed, and how often a draw was refused because no avatar could pass it.

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmora {

struct PlacementCounts {
  // Kinds by MainBlockType value (basic, advanced, advanced 2), then the extra block.
  static constexpr size_t kExtra = 3;
  static constexpr const char* kKindNames[] = {"basicBlock", "advancedBlock", "advancedBlock2", "extraBlock"};

  std::array<int64_t, 4> drawn{};   // every draw of the placement rule, refused ones too
  std::array<int64_t, 4> placed{};  // blocks the rule placed
  int64_t outsideRule = 0;          // the first block, the safe zones and the basic block after a crash
  int64_t redrawn = 0;              // placements whose first draw left no way through
  int64_t repaired = 0;             // of those, the ones no draw mended: the nearest placement in range

  PlacementCounts& operator+=(const PlacementCounts& o) {
    for (size_t i = 0; i < drawn.size(); ++i) drawn[i] += o.drawn[i], placed[i] += o.placed[i];
    outsideRule += o.outsideRule;
    redrawn += o.redrawn;
    repaired += o.repaired;
    return *this;
  }
};

}  // namespace velmora

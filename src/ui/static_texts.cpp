#include "ui/static_texts.h"

#include <array>

namespace velmora::texts {

namespace {

constexpr std::array kTutorial{
    Page{"How to fly",
         "Hold anywhere on the screen (or the mouse button) and your craft climbs. Let go and it "
         "falls. Keep clear of the blocks: one touch and the run is over."},
    Page{"Pickups",
         "Coins and keys lie on the blocks. The 2x power-up doubles your score for a while, the "
         "shield takes a hit for you and the heart gives you an extra life."},
    Page{"Continues",
         "Crashed? Spend keys to continue where you left off. Each continue in a run costs twice "
         "as many keys as the one before."},
    Page{"Challenges",
         "Three challenges wait in the menu. Finish all three to raise your score multiplier, and "
         "every later run scores faster."},
};

constexpr std::array kHelp{
    Page{"Flying",
         "Hold to climb, release to fall. Short taps keep you level. The corridor speeds up the "
         "longer you last, so look ahead."},
    Page{"Scoring",
         "Your score is your time in the air times your multiplier. Coins from your score and "
         "from pickups are added at the end of each run."},
    Page{"Power-ups",
         "2x doubles your score, the shield saves you from one crash and the heart is a spare "
         "life. Buy longer power-ups in the shop."},
    Page{"Shop and challenges",
         "Spend coins on skins, themes and block styles. Complete challenges to raise your "
         "multiplier up to x1.9."},
};

constexpr std::string_view kCredits =
    "Velmora - design, code and sound by the Velmora team.\n"
    "\n"
    "Built with:\n"
    "SDL2 - zlib licence\n"
    "SDL2_mixer - zlib licence\n"
    "Box2D - MIT licence\n"
    "libcurl - curl licence\n"
    "nlohmann/json - MIT licence\n"
    "stb - public domain / MIT licence\n"
    "GLM - MIT licence\n"
    "libepoxy - MIT licence\n"
    "CLI11 - BSD 3-Clause licence\n"
    "DejaVu fonts - Bitstream Vera / DejaVu licence\n"
    "League Spartan font - SIL Open Font Licence 1.1\n"
    "\n"
    "Thank you for playing!";

}  // namespace

std::span<const Page> TutorialPages() { return kTutorial; }
std::span<const Page> HelpPages() { return kHelp; }
std::string_view CreditsBody() { return kCredits; }

}  // namespace velmora::texts

#pragma once
// The fixed wording of the panels: tutorial and help pages, credits, the notices and the
// exit question. Kept together so the game reads with one voice and a translator finds it all.

#include <span>
#include <string_view>

namespace velmora::texts {

struct Page {
  std::string_view title;
  std::string_view body;
};

// First-run tutorial: welcome, the pages in order, the closing page.
inline constexpr std::string_view kWelcomeTitle = "Welcome to Velmora";
inline constexpr std::string_view kWelcomeBody =
    "Fly your craft through an endless corridor of blocks and see how far you get. "
    "A short tour shows you the ropes.";
std::span<const Page> TutorialPages();
inline constexpr std::string_view kTutorialEndTitle = "You're ready!";
inline constexpr std::string_view kTutorialEndBody =
    "Every second in the air counts. Beat your best, finish challenges and make the corridor yours.";

// Help panel, opened from the settings.
std::span<const Page> HelpPages();

// Credits: the game, then the libraries it is built on and their licences.
inline constexpr std::string_view kCreditsTitle = "Credits";
std::string_view CreditsBody();

// Notices.
inline constexpr std::string_view kUpdateAvailableTitle = "Update available";
inline constexpr std::string_view kUpdateAvailableBody =
    "A new version of Velmora is out, with fixes and new things to fly through. Update now?";
inline constexpr std::string_view kUpdateDetailsTitle = "What's new";
inline constexpr std::string_view kUpdateDetailsBody =
    "Thanks for updating! This version brings smoother menus, clearer numbers on every screen "
    "and a good number of fixes.";
inline constexpr std::string_view kRateUsTitle = "Enjoying Velmora?";
inline constexpr std::string_view kRateUsBody =
    "If you like the game, a rating helps a lot. It only takes a moment.";

inline constexpr std::string_view kExitQuestion = "Quit the game?";

}  // namespace velmora::texts

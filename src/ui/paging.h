#pragma once
// One step of the page buttons of the tutorial and of the help panel. Both show one page of a
// holder at a time; they differ at the end: the tutorial's next on its last page leads to the
// closing page, while help stays on its last page and hides its next button on arrival there.

namespace platform {
class SceneObject;
}

namespace velmora {

enum class PagerKind { Tutorial, Help };

struct PageStep {
  int page = 0;            // the page to show
  bool previousShown = false;
  bool nextShown = true;
  bool toEndPage = false;  // the tutorial's closing page replaces the holder
};

// `current`: the page shown now; `count`: the pages in the holder (at least 1).
PageStep StepPage(PagerKind kind, int current, int count, bool goBack);

// The pages are the children of a holder. The current one is the first active child (0 when
// none is); ShowOnlyPage activates one page and deactivates the others.
int CurrentPage(platform::SceneObject& holder);
void ShowOnlyPage(platform::SceneObject& holder, int page);

}  // namespace velmora

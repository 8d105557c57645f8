// The controls: a dialog over the accessibility page (a dark cover keeps the page's rows from
// the pointer and the focus), one row a action with its keys and button at the right, a reset
// and a close.

#include "ui/controls_panel.h"
#include "ui/layouts/layout_kit.h"
#include "ui/layouts/section_layouts.h"

namespace velmora::layout {

using platform::TextAnchor;

ControlsPanel* BuildControlsPanel(Kit& kit, SceneObject* layer) {
  platform::Image* cover = kit.image(layer, "ControlsCover", Fill(), {0, 0, 0, 0.6f});
  SceneObject* panel = kit.panel(cover->gameObject(), "ControlsPanel", Centre({0, 0}, {900, 760}));
  // The wide layer is drawn smaller: the dialog grows as the page's rows do.
  kit.landscape(panel, Centre({0, 0}, {900, 760}), landscape::kControl);
  auto* controls = cover->gameObject()->addComponent<ControlsPanel>();
  platform::Ref<ControlsPanel> self(controls);
  kit.title(panel, "Title", Top(grid::kTitleTop, {700, 110}), "Controls");

  struct Row {
    const char* name;
    const char* label;
    platform::InputAction action;
    platform::Ref<platform::Text> ControlsPanel::*state;
  };
  const Row rows[] = {
      {"Climb", "Climb", platform::InputAction::Climb, &ControlsPanel::climbStateTextUI},
      {"Back", "Back", platform::InputAction::Back, &ControlsPanel::backStateTextUI},
  };
  float top = 190;
  for (const Row& row : rows) {
    platform::Button* button = kit.button(panel, row.name, Band(top, 100, 50), "", "", Look::Plain);
    if (&row == &rows[0]) button->setFirstFocus(true);
    SceneObject* r = button->gameObject();
    kit.text(r, "Label", At({0, 0.5f}, {150, 0}, {240, 80}), row.label, size::kBody, TextAnchor::MiddleLeft);
    controls->*(row.state) = kit.text(r, "State", At({1, 0.5f}, {-255, 0}, {470, 80}), "", size::kBody,
                                      TextAnchor::MiddleRight, palette::kAccent);
    const platform::InputAction action = row.action;
    button->onClick.addListener([self, action] {
      if (ControlsPanel* c = self.get()) c->Rebind(action);
    });
    top += 120;
  }
  platform::Button* reset = kit.button(panel, "Reset", Bottom(170, {520, 110}), "Reset to defaults", "", Look::Plain);
  reset->onClick.addListener([self] {
    if (ControlsPanel* c = self.get()) c->ResetDefaults();
  });
  platform::Button* done = kit.button(panel, "Done", Bottom(40, {400, 110}), "Done", "");
  done->onClick.addListener([self] {
    if (ControlsPanel* c = self.get()) c->Close();
  });
  cover->gameObject()->setActive(false);
  return controls;
}

}  // namespace velmora::layout

/*
 * Keeps the watched labels worded for the input device used last. LateUpdate compares the device
 * and the bindings with the remembered ones and rebuilds the tables of words through refreshWords
 * when either differs. It then rewrites the labels whose present text is recognised as a hint, and
 * placeGlyph fits or hides the disc. Recognition goes by the text alone, so other code may put its
 * own words in a label without telling this component.
 */
#include "ui/control_prompts.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/input/input.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "ui/controls_panel.h"

namespace velmora {

using platform::InputDevice;

namespace {

// The tap-to-start label's backing hugs its text.
void FitBacking(platform::Text& label) {
  platform::Transform* parent = label.transform().parent();
  platform::Transform* backing = parent ? parent->find("TapBacking") : nullptr;
  if (!backing) return;
  auto& rect = platform::RectTransform::of(*backing->gameObject());
  const float width = label.measure(label.text(), static_cast<float>(label.fontSize())).x;
  constexpr float kPulse = 1.1f;
  // Below the cap of 900 the backing only grows: a text 400 wide asks for 400 * 1.1 + 90 = 530,
  // and a backing already 600 wide stays at 600. Shorter words later do not shrink it.
  const float wanted = std::min(900.0f, std::max(rect.sizeDelta().x, width * kPulse + 90));
  if (wanted != rect.sizeDelta().x) rect.setSizeDelta({wanted, rect.sizeDelta().y});
}

}  // namespace

platform::Color ControlPrompts::FaceColor(platform::PadButton button) {
  switch (button) {
    case platform::PadButton::A: return {0.20f, 0.66f, 0.29f, 1};
    case platform::PadButton::B: return {0.86f, 0.20f, 0.20f, 1};
    case platform::PadButton::X: return {0.16f, 0.45f, 0.90f, 1};
    case platform::PadButton::Y: return {0.95f, 0.72f, 0.10f, 1};
    default: return {0, 0, 0, 0};
  }
}

namespace {

platform::PadButton PadOf(ControlPrompts::Hint hint, const platform::InputBindings& bindings) {
  // Only the climbing hint follows the bindings; starting and resuming name A whatever the climb's
  // button is.
  return hint == ControlPrompts::Hint::Hold ? bindings.climb.pad : platform::PadButton::A;
}

}  // namespace

std::string ControlPrompts::Say(Hint hint, InputDevice device, const platform::InputBindings& bindings) {
  std::string control;
  if (device == InputDevice::Keyboard) {
    // Starting and resuming are the menus' press (Space presses the focus); climbing is its own key.
    const platform::Key key = hint == Hint::Hold ? bindings.climb.keys[0] : platform::Key::Space;
    // Count stands for no key. It leaves control empty, which makes the switch below fall back to
    // the pointer's words; an unbound pad button does the same.
    if (key != platform::Key::Count) control = std::string(platform::KeyName(key));
  } else if (device == InputDevice::Pad) {
    const platform::PadButton b = PadOf(hint, bindings);
    if (b != platform::PadButton::Count) control = ControlsPanel::ButtonLabel(b);
  }
  switch (hint) {
    case Hint::Start: return control.empty() ? "Tap to Start" : "Press " + control + " to Start";
    case Hint::Hold: return control.empty() ? "Hold to climb" : "Hold " + control + " to climb";
    case Hint::Resume: return control.empty() ? "Tap to resume" : "Press " + control + " to resume";
  }
  return {};
}

void ControlPrompts::Watch(platform::Text* label, Hint hint, platform::Image* glyph) {
  if (label) watched_.push_back({label, hint, {}, glyph});
}

void ControlPrompts::placeGlyph(Watched& w) {
  platform::Image* glyph = w.glyph.get();
  platform::Text* label = w.label.get();
  if (!glyph || !label) return;
  const auto h = static_cast<size_t>(w.hint);
  const platform::Color face = FaceColor(pad_[h]);
  const std::string letter = ControlsPanel::ButtonLabel(pad_[h]);
  const std::string& text = label->text();
  // The spaces around the letter make it match as a word of its own: in "Press A to Start" at is 5
  // and the letter stands at 6. Requiring the wanted text keeps the disc off labels that show
  // something else.
  const size_t at = device_ == InputDevice::Pad && face.a > 0 && text == wanted_[h] ? text.find(" " + letter + " ")
                                                                                     : std::string::npos;
  // Kept between calls to spare an allocation, since this runs for every label on every frame. Old
  // lines left in it do no harm: without a match show is false before they are looked at.
  static thread_local std::vector<platform::PlacedLine> lines;
  if (at != std::string::npos) label->placeLines(lines);
  // The letter, at index at + 1, has to lie on the first line, as the position below is worked out
  // from that line alone.
  const bool show = at != std::string::npos && !lines.empty() && lines.front().end > at + 1;
  if (glyph->gameObject()->activeSelf() != show) glyph->gameObject()->setActive(show);
  if (!show) return;
  // Over the letter of the hint's first line, as large as the words around it.
  const float size = static_cast<float>(label->resolvedFontSize());
  const platform::PlacedLine& line = lines.front();
  const std::string_view all(text);
  // Measured through the letter: a measure ends at its last glyph, so a trailing space counts
  // for nothing.
  const float through = label->measure(all.substr(line.begin, at + 1 + letter.size() - line.begin), size).x;
  const float width = label->measure(letter, size).x;
  const platform::Rect r = label->rectTransform().rect();
  // Half the letter's width back from its right edge: if the text through the letter measures 200
  // and the letter 30, the centre lies 185 from the line's start. The 0.36 moves it from the
  // baseline towards the middle of a capital, 18 for a size of 50.
  const platform::Vector2 centre{line.baseline.x + through - width * 0.5f, line.baseline.y + size * 0.36f};
  auto& rect = platform::RectTransform::of(*glyph->gameObject());
  // Turns the label's own coordinates into an offset from the corner of its rectangle, so the disc
  // has to be anchored at that corner.
  const platform::Vector2 position = centre - platform::Vector2{r.x, r.y};
  const float side = size * 1.12f;
  // Here and below, a property is written only when it differs, because this runs every frame and
  // mostly finds nothing to change.
  if (rect.anchoredPosition() != position) rect.setAnchoredPosition(position);
  if (rect.sizeDelta() != platform::Vector2{side, side}) rect.setSizeDelta({side, side});
  platform::Color disc = face;
  // The disc and its letter take the label's alpha, so they fade together with the words.
  disc.a = label->color().a;
  if (glyph->color() != disc) glyph->setColor(disc);
  if (platform::Transform* child = glyph->transform().childCount() > 0 ? glyph->transform().child(0) : nullptr)
    if (auto* mark = child->gameObject()->getComponent<platform::Text>()) {
      if (mark->text() != letter) mark->setText(letter);
      if (mark->fontSize() != static_cast<int>(size * 0.72f)) mark->setFontSize(static_cast<int>(size * 0.72f));
      // Dark on the yellow disc, white on the others.
      platform::Color ink = pad_[h] == platform::PadButton::Y ? platform::Color{0.1f, 0.1f, 0.1f, 1} : platform::Color{1, 1, 1, 1};
      ink.a = label->color().a;
      if (mark->color() != ink) mark->setColor(ink);
    }
}

void ControlPrompts::refreshWords(InputDevice device, const platform::InputBindings& bindings) {
  known_ = true;
  device_ = device;
  bindings_ = bindings;
  for (int h = 0; h < kHints; ++h) {
    const auto hint = static_cast<Hint>(h);
    // The order is pointer, keyboard, pad whatever device is in use; LateUpdate only searches the
    // three, so the order carries no meaning.
    words_[h] = {Say(hint, InputDevice::Pointer, bindings), Say(hint, InputDevice::Keyboard, bindings),
                 Say(hint, InputDevice::Pad, bindings)};
    wanted_[h] = Say(hint, device, bindings);
    pad_[h] = PadOf(hint, bindings);
  }
}

void ControlPrompts::LateUpdate() {
  const platform::InputState& in = platform::InputState::of(engine());
  // The known_ flag forces the first build. Without it, a player starting with the pointer and
  // default bindings would match the initial members and the tables would stay empty.
  if (!known_ || in.lastDevice() != device_ || !(in.bindings() == bindings_)) refreshWords(in.lastDevice(), in.bindings());
  for (Watched& w : watched_) {
    platform::Text* label = w.label.get();
    if (!label) continue;
    const auto h = static_cast<size_t>(w.hint);
    const std::string& now = label->text();
    if (now != wanted_[h]) {
      // The tables hold only words for the present bindings. After the climb moves from Space to
      // E, a label still reading "Hold Space to climb" is in none of them and is recognised by
      // what was last written to it.
      const bool hint = now == w.written || std::find(words_[h].begin(), words_[h].end(), now) != words_[h].end();
      if (hint) {
        label->setText(wanted_[h]);
        w.written = wanted_[h];
        if (w.hint == Hint::Start) FitBacking(*label);
      }
    }
    // Called even when the words stand, since the label's size, alpha or text may have changed,
    // and a label no longer showing its hint must lose the disc.
    placeGlyph(w);
  }
}

}  // namespace velmora

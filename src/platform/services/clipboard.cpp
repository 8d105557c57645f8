#include "platform/services/clipboard.h"

#include "platform/core/log.h"

namespace platform {

namespace {

struct State {
  std::string text;
  Clipboard::Writer writer;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

bool Clipboard::setText(std::string_view text) {
  State& s = state();
  s.text.assign(text);
  if (!s.writer) return true;
  if (s.writer(s.text)) return true;
  Log::warning("clipboard: the system clipboard refused the text");
  return false;
}

const std::string& Clipboard::lastText() { return state().text; }

void Clipboard::setWriter(Writer writer) { state().writer = std::move(writer); }

void Clipboard::reset() { state().text.clear(); }

}  // namespace platform

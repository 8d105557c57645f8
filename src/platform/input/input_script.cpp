#include "platform/input/input_script.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/file_read.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_helpers.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace {

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

bool ReadFrame(std::string_view word, uint64_t& out) {
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  return ec == std::errc() && end == word.data() + word.size();
}

bool ReadCoordinate(std::string_view word, float& out) {
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  return ec == std::errc() && end == word.data() + word.size() && std::isfinite(out);
}

bool Fail(std::string* error, int line, const std::string& why) {
  if (error) *error = "line " + std::to_string(line) + ": " + why;
  return false;
}

bool ParseLine(std::string_view text, int line, ScriptEvent& e, std::string* error) {
  const auto w = Words(text);
  if (!ReadFrame(w[0], e.frame)) return Fail(error, line, "expected a frame number, found \"" + std::string(w[0]) + "\"");
  if (w.size() < 2) return Fail(error, line, "expected an event after the frame (down, move, up, click, back)");
  const std::string_view action = w[1];
  e.line = line;
  auto expectCount = [&](size_t n, const char* form) {
    return w.size() == n || Fail(error, line, std::string("expected \"FRAME ") + form + "\"");
  };
  if (action == "down" || action == "move") {
    e.action = action == "down" ? ScriptAction::Down : ScriptAction::Move;
    if (!expectCount(4, action == "down" ? "down X Y" : "move X Y")) return false;
    if (!ReadCoordinate(w[2], e.position.x) || !ReadCoordinate(w[3], e.position.y))
      return Fail(error, line, "X and Y must be numbers of pixels");
    return true;
  }
  if (action == "up" || action == "back") {
    e.action = action == "up" ? ScriptAction::Up : ScriptAction::Back;
    return expectCount(2, action == "up" ? "up" : "back");
  }
  if (action == "click") {
    e.action = ScriptAction::Click;
    if (!expectCount(3, "click PATH")) return false;
    e.path = std::string(w[2]);
    return true;
  }
  return Fail(error, line, "unknown event \"" + std::string(action) + "\" (down, move, up, click, back)");
}

Transform* FindElement(Engine& engine, std::string_view path) {
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  for (Transform* root : engine.roots())
    if (root->gameObject()->name() == rootName)
      if (Transform* t = FindByPath(*root, rest)) return t;
  return nullptr;
}

}  // namespace

std::optional<InputScript> InputScript::parse(std::string_view text, std::string* error) {
  InputScript script;
  int line = 0;
  uint64_t lastFrame = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view row = text.substr(pos, end - pos);
    if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
    ++line;
    pos = end + 1;
    const auto words = Words(row);
    if (words.empty() || words[0].front() == '#') continue;
    ScriptEvent e;
    if (!ParseLine(row, line, e, error)) return std::nullopt;
    if (e.frame < lastFrame) {
      Fail(error, line, "frame " + std::to_string(e.frame) + " comes after frame " + std::to_string(lastFrame));
      return std::nullopt;
    }
    lastFrame = e.frame;
    script.events_.push_back(std::move(e));
  }
  return script;
}

std::optional<InputScript> InputScript::load(const std::filesystem::path& file, std::string* error) {
  // A script of an hour of dense input is a few MB.
  constexpr std::uintmax_t kMaxScriptBytes = std::uintmax_t(256) << 20;
  FileRead read = ReadRegularFile(file, kMaxScriptBytes);
  if (read.state != FileReadState::Loaded) {
    if (error) *error = "cannot open " + file.string() + " (" + read.error + ")";
    return std::nullopt;
  }
  std::string why;
  auto script = parse(read.bytes, &why);
  if (!script && error) *error = file.string() + ": " + why;
  return script;
}

InputScriptPlayer& InputScriptPlayer::install(Engine& engine, InputScript script) {
  InputScriptPlayer* player = engine.system<InputScriptPlayer>();
  if (!player) player = engine.addSystem(std::make_unique<InputScriptPlayer>());
  player->script_ = std::move(script);
  player->next_ = 0;
  player->pendingUps_.clear();
  player->skipped_ = 0;
  player->feed(engine, engine.time().frameCount + 1);
  return *player;
}

void InputScriptPlayer::endFrame(Engine& engine) { feed(engine, engine.time().frameCount + 1); }

void InputScriptPlayer::feed(Engine& engine, uint64_t upToFrame) {
  InputState& input = InputState::of(engine);
  for (size_t i = 0; i < pendingUps_.size();) {
    if (pendingUps_[i] <= upToFrame) {
      input.mouseButton(0, false);
      pendingUps_.erase(pendingUps_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  const float height = UISystem::of(engine).screenSize().y;
  const auto& events = script_.events();
  for (; next_ < events.size() && events[next_].frame <= upToFrame; ++next_) {
    const ScriptEvent& e = events[next_];
    const Vector2 point{e.position.x, height - e.position.y};
    switch (e.action) {
      case ScriptAction::Down:
        input.mouseMove(point);
        input.mouseButton(0, true);
        break;
      case ScriptAction::Move: input.mouseMove(point); break;
      case ScriptAction::Up: input.mouseButton(0, false); break;
      case ScriptAction::Back: input.backKey(); break;
      case ScriptAction::Click: {
        Transform* t = FindElement(engine, e.path);
        RectTransform* rect = t ? RectTransform::find(t) : nullptr;
        if (!rect || !t->gameObject()->activeInHierarchy()) {
          Log::warning("input script line " + std::to_string(e.line) + ": no visible element " + e.path +
                       " to click; skipped");
          ++skipped_;
          break;
        }
        input.mouseMove(rect->worldRect().center());
        input.mouseButton(0, true);
        pendingUps_.push_back(e.frame + 1);
        break;
      }
    }
  }
}

}  // namespace platform

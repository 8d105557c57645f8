#include "platform/ui/text.h"

#include <algorithm>
#include <map>

#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/templates.h"
#include "platform/text/utf8.h"

namespace platform {

namespace {
// Metrics used when no font file exists at all.
constexpr float kApproxAdvance = 0.55f;
constexpr float kApproxLineHeight = 1.2f;
constexpr float kApproxAscent = 0.9f;

std::shared_ptr<const Font> loadNamedFont(const std::string& file) {
  static std::map<std::string, std::shared_ptr<const Font>, std::less<>> cache;
  if (auto it = cache.find(file); it != cache.end()) return it->second;
  std::string error;
  std::shared_ptr<const Font> font = Font::loadFile(file, &error);
  if (!font) font = Font::loadFile(Resources::assetsRoot() / file, &error);
  if (!font) {
    Log::warning("text: font \"" + file + "\" cannot be loaded (" + error + "); using DejaVu Sans");
    font = Font::defaultFont();
  }
  cache.emplace(file, font);
  return font;
}
}  // namespace

Vector2 AlignmentFractions(TextAnchor anchor) {
  int i = static_cast<int>(anchor);
  return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

void Text::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  touch();
}
void Text::setFontSize(int size) {
  fontSize_ = std::max(0, size);
  touch();
}
void Text::setAlignment(TextAnchor a) {
  alignment_ = a;
  touch();
}
void Text::setHorizontalOverflow(HorizontalWrapMode m) {
  horizontal_ = m;
  touch();
}
void Text::setVerticalOverflow(VerticalWrapMode m) {
  vertical_ = m;
  touch();
}
void Text::setLineSpacing(float spacing) {
  lineSpacing_ = spacing;
  touch();
}
void Text::setBestFit(bool v) {
  bestFit_ = v;
  touch();
}
void Text::setBestFitSizes(int minSize, int maxSize) {
  minSize_ = std::max(0, minSize);
  maxSize_ = std::max(minSize_, maxSize);
  touch();
}
void Text::setFontFile(std::string path) {
  fontFile_ = std::move(path);
  fontLoaded_ = false;
  touch();
}

void Text::setFont(std::shared_ptr<const Font> font) {
  fontFile_ = font ? font->label() : std::string();
  fontLoaded_ = font != nullptr;
  font_ = std::move(font);
  touch();
}

void Text::Configure(Fields& f) {
  Graphic::Configure(f);
  f.read("text", text_);
  f.read("fontSize", fontSize_);
  f.readEnum("alignment", alignment_,
             {{"UpperLeft", TextAnchor::UpperLeft}, {"UpperCenter", TextAnchor::UpperCenter},
              {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft},
              {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
              {"LowerLeft", TextAnchor::LowerLeft}, {"LowerCenter", TextAnchor::LowerCenter},
              {"LowerRight", TextAnchor::LowerRight}});
  f.readEnum("horizontalOverflow", horizontal_,
             {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
  f.readEnum("verticalOverflow", vertical_,
             {{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}});
  f.read("lineSpacing", lineSpacing_);
  f.read("bestFit", bestFit_);
  f.read("minSize", minSize_);
  f.read("maxSize", maxSize_);
  f.read("font", fontFile_);
  if (fontSize_ < 0) f.fail("fontSize", "must not be negative");
  if (minSize_ < 0 || maxSize_ < minSize_) f.fail("maxSize", "needs 0 <= minSize <= maxSize");
}

const Font* Text::font() const {
  if (!fontLoaded_) {
    fontLoaded_ = true;
    font_ = fontFile_.empty() ? Font::defaultFont() : loadNamedFont(fontFile_);
  }
  return font_.get();
}

float Text::lineHeight(float size) const {
  const Font* f = font();
  return f ? f->lineHeight(size) : size * kApproxLineHeight;
}

void Text::breakLines(float size, float maxWidth, std::vector<TextLine>& out) const {
  if (const Font* f = font()) {
    f->breakLines(text_, size, maxWidth, out);
    return;
  }
  // Estimated metrics: one line per paragraph.
  out.clear();
  TextLine line{0, 0, 0};
  size_t i = 0;
  while (i < text_.size()) {
    size_t at = i;
    char32_t cp = DecodeUtf8(text_, i);
    if (cp == '\n') {
      line.end = at;
      out.push_back(line);
      line = {i, i, 0};
      continue;
    }
    line.width += size * kApproxAdvance;
  }
  line.end = text_.size();
  out.push_back(line);
}

Vector2 Text::measure(std::string_view text, float size, float maxWidth) const {
  if (const Font* f = font()) return f->measure(text, size, maxWidth, lineSpacing_);
  size_t lines = 1, chars = 0, widest = 0;
  for (size_t i = 0; i < text.size();) {
    if (DecodeUtf8(text, i) == '\n') {
      ++lines;
      chars = 0;
    } else {
      widest = std::max(widest, ++chars);
    }
  }
  return {static_cast<float>(widest) * size * kApproxAdvance,
          static_cast<float>(lines) * size * kApproxLineHeight * lineSpacing_};
}

float Text::preferredWidth() const {
  std::vector<TextLine> lines;
  breakLines(static_cast<float>(fontSize_), 0, lines);
  float w = 0;
  for (const auto& l : lines) w = std::max(w, l.width);
  return w;
}

float Text::preferredHeight() {
  float wrap = horizontal_ == HorizontalWrapMode::Wrap ? rectTransform().rect().width : 0;
  std::vector<TextLine> lines;
  float size = static_cast<float>(fontSize_);
  breakLines(size, std::max(0.0f, wrap), lines);
  return static_cast<float>(lines.size()) * lineHeight(size) * lineSpacing_;
}

bool Text::fits(float size, Vector2 box) const {
  std::vector<TextLine> lines;
  bool wrap = horizontal_ == HorizontalWrapMode::Wrap;
  breakLines(size, wrap ? std::max(box.x, 0.001f) : 0, lines);
  float widest = 0;
  for (const auto& l : lines) widest = std::max(widest, l.width);
  float height = static_cast<float>(lines.size()) * lineHeight(size) * lineSpacing_;
  return widest <= box.x + 0.01f && height <= box.y + 0.01f;
}

int Text::resolvedFontSize() {
  if (!bestFit_) return fontSize_;
  Vector2 box = rectTransform().rect().size();
  int lo = minSize_, hi = maxSize_;
  if (!fits(static_cast<float>(lo), box)) return lo;
  while (lo < hi) {
    int mid = lo + (hi - lo + 1) / 2;
    if (fits(static_cast<float>(mid), box)) lo = mid;
    else hi = mid - 1;
  }
  return lo;
}

void Text::placeLines(std::vector<PlacedLine>& out) {
  out.clear();
  Rect r = rectTransform().rect();
  float size = static_cast<float>(resolvedFontSize());
  // Reused: the renderer places every label each frame.
  static thread_local std::vector<TextLine> lines;
  breakLines(size, horizontal_ == HorizontalWrapMode::Wrap ? std::max(r.width, 0.001f) : 0, lines);
  float lh = lineHeight(size) * lineSpacing_;
  size_t count = lines.size();
  if (vertical_ == VerticalWrapMode::Truncate && lh > 0)
    count = std::min(count, static_cast<size_t>(std::max(0.0f, (r.height + 0.01f) / lh)));
  const Font* f = font();
  float ascent = f ? f->vmetrics(size).ascent : size * kApproxAscent;
  Vector2 align = AlignmentFractions(alignment_);
  float block = static_cast<float>(count) * lh;
  float top = r.y + r.height - (r.height - block) * align.y;
  for (size_t k = 0; k < count; ++k) {
    const TextLine& l = lines[k];
    float x = r.x + (r.width - l.width) * align.x;
    float baseline = top - static_cast<float>(k) * lh - ascent;
    out.push_back({l.begin, l.end, {x, baseline}, l.width});
  }
}

}  // namespace platform

#pragma once
// A text label: a string drawn with a font in its rectangle.
//
// Layout units as everywhere on a canvas; fontSize is the em size. Measuring uses the label's
// font (DejaVu Sans unless another file is named); when no font file exists at all, widths
// are estimated (0.55 em per character, 1.2 em per line) so layouts still work headless.

#include <memory>
#include <string>
#include <vector>

#include "platform/text/font.h"
#include "platform/ui/graphic.h"

namespace platform {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
// Fractions of the free space left of / above the content for an alignment: x 0, 0.5, 1 for
// left, centre, right; y 0, 0.5, 1 for upper, middle, lower.
Vector2 AlignmentFractions(TextAnchor anchor);

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// One line placed in the label's rectangle: byte range of text(), left end of the baseline
// (local space, relative to the pivot) and its width.
struct PlacedLine {
  size_t begin = 0;
  size_t end = 0;
  Vector2 baseline{0, 0};
  float width = 0;
};

class Text final : public Graphic {
 public:
  const std::string& text() const { return text_; }
  void setText(std::string text);
  int fontSize() const { return fontSize_; }
  void setFontSize(int size);
  TextAnchor alignment() const { return alignment_; }
  void setAlignment(TextAnchor a);
  HorizontalWrapMode horizontalOverflow() const { return horizontal_; }
  void setHorizontalOverflow(HorizontalWrapMode m);
  VerticalWrapMode verticalOverflow() const { return vertical_; }
  void setVerticalOverflow(VerticalWrapMode m);
  float lineSpacing() const { return lineSpacing_; }
  void setLineSpacing(float spacing);
  // Best fit: the largest size in [minSize, maxSize] at which the text fits the rectangle.
  bool bestFit() const { return bestFit_; }
  void setBestFit(bool v);
  int bestFitMinSize() const { return minSize_; }
  int bestFitMaxSize() const { return maxSize_; }
  void setBestFitSizes(int minSize, int maxSize);
  // A font file other than DejaVu Sans (a path, or relative to the assets folder).
  void setFontFile(std::string path);
  const std::string& fontFile() const { return fontFile_; }
  // A font already loaded; fontFile() then reads its label. Null: DejaVu Sans again.
  void setFont(std::shared_ptr<const Font> font);

  // The font in use; nullptr when no font file could be loaded (estimated metrics then).
  const Font* font() const;
  // The same, shared (a renderer keeps it while it holds glyphs of it).
  const std::shared_ptr<const Font>& sharedFont() const {
    font();
    return font_;
  }
  // The size actually drawn (fontSize, or the best fit).
  int resolvedFontSize();
  // Width of the widest line without wrapping; height of all lines wrapped to the current
  // rectangle width (when wrapping), both at fontSize.
  float preferredWidth() const;
  float preferredHeight();
  // Measures any string at a size, with this label's font (maxWidth 0: no wrapping).
  Vector2 measure(std::string_view text, float fontSize, float maxWidth = 0) const;
  // The lines as they are drawn, placed by the alignment. `out` is cleared first.
  void placeLines(std::vector<PlacedLine>& out);

  // Changes with every setter that affects the layout (text, size, wrapping ...).
  uint64_t version() const { return version_; }

  // Optional settings: those of Graphic, and text, fontSize, alignment ("UpperLeft" ...
  // "LowerRight"), horizontalOverflow ("Wrap", "Overflow"), verticalOverflow ("Truncate",
  // "Overflow"), lineSpacing, bestFit, minSize, maxSize, font.
  void Configure(Fields& fields) override;

 private:
  void breakLines(float size, float maxWidth, std::vector<TextLine>& out) const;
  float lineHeight(float size) const;
  bool fits(float size, Vector2 box) const;
  void touch() { ++version_; }

  std::string text_;
  int fontSize_ = 14;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontal_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode vertical_ = VerticalWrapMode::Truncate;
  float lineSpacing_ = 1;
  bool bestFit_ = false;
  int minSize_ = 10;
  int maxSize_ = 40;
  std::string fontFile_;
  mutable std::shared_ptr<const Font> font_;
  mutable bool fontLoaded_ = false;
  uint64_t version_ = 1;
};

}  // namespace platform

#pragma once
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace sky {

// A text widget: UTF-8, several lines ('\n'), wrapped to its rect's width when wrapping is on.
// Sizes are in canvas units; glyphs are rasterised at the pixel size they are shown at.
class Text : public Graphic {
  SKY_COMPONENT(Text)
 public:
  Text() {
    color = {0.196f, 0.196f, 0.196f, 1.f};
    raycastTarget = false;
  }

  std::string text;
  int fontSize = 14;  // em size in canvas units (a line is about 1.16 em high)
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1.f;  // multiple of the font's line height

  void Fields(FieldVisitor& v) override;

  // Replaces the text from the last `word` on with `tail`, keeping what stands before it (a key
  // caption's "[O]  "); without `word` the text becomes `tail`.
  void ReplaceFrom(const std::string& word, const std::string& tail);

  // Size the text needs: the widest line (without wrapping), and the height of all lines when
  // wrapped to the current rect width.
  float PreferredWidth();
  float PreferredHeight();
  // Number of lines after wrapping to the current rect.
  int LineCount();

  // The layout for the current rect, rebuilt only when something it depends on changed.
  const TextLayout& Layout();

 private:
  TextLayout layout;
  struct Key {
    std::string text;
    int fontSize = -1;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 0.f;
    Vec2 rectSize{-1.f};
    bool operator==(const Key&) const = default;
  } built;
};

}  // namespace sky

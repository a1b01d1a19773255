#include "platform/ui/Text.h"

#include "platform/Object.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"

namespace sky {

void Text::ReplaceFrom(const std::string& word, const std::string& tail) {
  const std::size_t at = text.rfind(word);
  text = (at == std::string::npos ? std::string() : text.substr(0, at)) + tail;
}

void Text::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v("text", text);
  v("fontSize", fontSize);
  v("fontStyle", fontStyle);
  v("alignment", alignment);
  v("horizontalOverflow", horizontalOverflow);
  v("verticalOverflow", verticalOverflow);
  v("lineSpacing", lineSpacing);
}

const TextLayout& Text::Layout() {
  Vec2 rectSize{0.f};
  if (RectTransform* rt = GetObject() ? GetObject()->GetComponent<RectTransform>() : nullptr)
    rectSize = rt->Rect().Size();
  // Compared field by field so an unchanged text costs no copy.
  bool same = built.text == text && built.fontSize == fontSize && built.fontStyle == fontStyle &&
              built.alignment == alignment && built.horizontalOverflow == horizontalOverflow &&
              built.verticalOverflow == verticalOverflow && built.lineSpacing == lineSpacing &&
              built.rectSize == rectSize;
  if (!same) {
    TextLayout::Settings st;
    st.fontSize = static_cast<float>(fontSize > 0 ? fontSize : 0);
    st.alignment = alignment;
    st.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    st.truncate = verticalOverflow == VerticalWrapMode::Truncate;
    st.lineSpacing = lineSpacing;
    st.rectSize = rectSize;
    layout.Build(Font::ForStyle(fontStyle), text, st);
    built = Key{text, fontSize, fontStyle, alignment, horizontalOverflow, verticalOverflow, lineSpacing, rectSize};
  }
  return layout;
}

float Text::PreferredWidth() {
  TextLayout unwrapped;
  TextLayout::Settings st;
  st.fontSize = static_cast<float>(fontSize > 0 ? fontSize : 0);
  st.wrap = false;
  st.truncate = false;
  st.lineSpacing = lineSpacing;
  unwrapped.Build(Font::ForStyle(fontStyle), text, st);
  return unwrapped.Width();
}

float Text::PreferredHeight() { return Layout().Height(); }

int Text::LineCount() { return Layout().WrappedLineCount(); }

}  // namespace sky

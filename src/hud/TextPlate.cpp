#include "hud/TextPlate.h"

#include <algorithm>

#include "platform/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace sky {

void TextPlate::Fields(FieldVisitor& v) {
  v("text", text);
  v("padding", padding);
}

void TextPlate::LateUpdate() {
  Text* t = text.Get();
  auto* image = GetObject()->GetComponent<Image>();
  auto* plate = GetObject()->GetComponent<RectTransform>();
  auto* rt = t ? t->GetObject()->GetComponent<RectTransform>() : nullptr;
  const bool shown = rt && t->GetObject()->ActiveInHierarchy() && !t->text.empty();
  if (image && image->Enabled() != shown) image->SetEnabled(shown);
  if (!shown || !plate) return;
  // The lines' box inside the text's rect, by its alignment (canvas units, as the text lays out).
  const Rect r = rt->Rect();
  const float w = std::min(r.width, t->PreferredWidth()), h = std::min(r.height, t->PreferredHeight());
  const int column = static_cast<int>(t->alignment) % 3, row = static_cast<int>(t->alignment) / 3;
  const float x = r.x + (r.width - w) * (column == 0 ? 0.f : (column == 1 ? 0.5f : 1.f));
  const float y = r.y + (r.height - h) * (row == 0 ? 1.f : (row == 1 ? 0.5f : 0.f));
  // The plate takes the text's anchor (a text anchored at a point) and a centre pivot; the text's
  // local rect is relative to its pivot, which sits at its anchored position.
  plate->anchorMin = rt->anchorMin;
  plate->anchorMax = rt->anchorMin;
  plate->pivot = {0.5f, 0.5f};
  plate->anchoredPosition = rt->anchoredPosition + Vec2(x + w * 0.5f, y + h * 0.5f);
  plate->sizeDelta = {w + 2.f * padding, h + 2.f * padding};
}

}  // namespace sky

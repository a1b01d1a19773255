#include "menus/MenuHistory.h"

#include <algorithm>

#include "common/TextFormat.h"
#include "hud/MessageHistory.h"
#include "platform/Input.h"
#include "platform/Object.h"
#include "platform/SceneOperations.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace sky {

SKY_OPERATIONS(MenuHistory) { ops.Add("ShowMenu", &MenuHistory::ShowMenu); }

void MenuHistory::Fields(FieldVisitor& v) {
  v("history", history);
  v("txtEntries", txtEntries);
  v("txtPosition", txtPosition);
  v("listArea", listArea);
  v("rows", rows);
  v("rowPixels", rowPixels);
  v("firstRow", firstRow);
  v("originalTimeScale", originalTimeScale);
}

void MenuHistory::ShowMenu(bool tgt) {
  // Opened on the newest entries.
  if (tgt && !IsShown()) firstRow = 0;
  ShowModal(tgt, originalTimeScale);
  dragging = false;
  if (tgt) Refresh();
}

void MenuHistory::Scroll(std::int32_t delta) {
  const MessageHistory* h = history.Get();
  const auto count = h ? static_cast<std::int32_t>(h->Entries().size()) : 0;
  const std::int32_t last = std::max(0, count - std::max(rows, 1));
  firstRow = std::clamp(firstRow + delta, 0, last);
  Refresh();
}

void MenuHistory::Refresh() {
  const MessageHistory* h = history.Get();
  const std::uint64_t revision = h ? h->Revision() : 0;
  if (revision == shownRevision && firstRow == shownFirst) return;
  const auto count = h ? static_cast<std::int32_t>(h->Entries().size()) : 0;
  // New entries push the old ones down: a reader further down keeps reading the same ones.
  if (shownRevision != ~std::uint64_t{0} && firstRow > 0 && revision > shownRevision)
    firstRow += static_cast<std::int32_t>(std::min<std::uint64_t>(revision - shownRevision, 1u << 20));
  firstRow = std::clamp(firstRow, 0, std::max(0, count - std::max(rows, 1)));
  shownRevision = revision;
  shownFirst = firstRow;
  shown.clear();
  const std::int32_t end = std::min(count, firstRow + std::max(rows, 1));
  for (std::int32_t i = firstRow; i < end; ++i) {
    const MessageHistory::Entry& e = h->Entries()[static_cast<std::size_t>(i)];
    if (!shown.empty()) shown += '\n';
    shown += MessageHistory::FormatTime(e.gameTime) + "   " + e.text;
  }
  if (count == 0) shown = "Nothing has happened yet.";
  if (Text* t = txtEntries.Get()) t->text = shown;
  if (Text* t = txtPosition.Get())
    t->text = count == 0 ? std::string()
                         : TextFormat::D(firstRow + 1) + "-" + TextFormat::D(end) + " of " + TextFormat::D(count);
}

void MenuHistory::Update() {
  if (Input::GetKeyDown(KeyCode::PageDown)) Scroll(std::max(rows - 1, 1));
  if (Input::GetKeyDown(KeyCode::PageUp)) Scroll(-std::max(rows - 1, 1));
  if (Input::GetKeyDown(KeyCode::DownArrow)) Scroll(1);
  if (Input::GetKeyDown(KeyCode::UpArrow)) Scroll(-1);
  // A notch away from the player shows newer entries, as a page scrolls up.
  const float wheel = Input::MouseScrollDelta().y;
  if (wheel != 0.f) Scroll(wheel > 0.f ? -3 : 3);

  // A drag over the list moves it with the pointer, a row per row's height: up shows older
  // entries.
  if (RectTransform* area = listArea.Get(); area && rows > 0) {
    Vec3 c[4];
    area->GetWorldCorners(c);
    rowPixels = std::max(1.f, (c[1].y - c[0].y) / static_cast<float>(rows));
  }
  const bool touch = Input::TouchCount() == 1;
  const bool held = touch || Input::GetMouseButton(0);
  const Vec2 pointer = touch ? Input::GetTouch(0).position : Input::MousePosition();
  if (!held) {
    dragging = false;
  } else if (!dragging) {
    RectTransform* area = listArea.Get();
    dragging = area && area->ContainsScreenPoint(pointer);
    dragCarry = 0.f;
  } else {
    dragCarry += pointer.y - lastPointer.y;
    const float step = std::max(rowPixels, 1.f);
    const auto moved = static_cast<std::int32_t>(dragCarry / step);
    if (moved != 0) {
      dragCarry -= static_cast<float>(moved) * step;
      Scroll(moved);
    }
  }
  lastPointer = pointer;
  Refresh();
}

}  // namespace sky

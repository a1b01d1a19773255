#pragma once
#include <cstdint>
#include <string>

#include "menus/MenuUserInterface.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sky {

class MessageHistory;
class RectTransform;
class Text;

// Modal panel over the play: the event history, newest first, one entry a row with its game
// time. Scrolled by the mouse wheel, a drag over the list, Page Up / Page Down and the arrow
// keys; the scene's closing button answers Escape and Y. Holds game time while open, as the
// other dialogs do.
class MenuHistory : public MenuUserInterface {
  SKY_COMPONENT(MenuHistory)
 public:
  Ref<MessageHistory> history;
  Ref<Text> txtEntries;         // the rows on show, one a line
  Ref<Text> txtPosition;        // "1-14 of 57"
  Ref<RectTransform> listArea;  // where a drag scrolls
  std::int32_t rows = 14;       // rows on show at once
  float rowPixels = 40.f;       // a drag this far moves one row (set from the layout)
  std::int32_t firstRow = 0;    // newest on show is entry firstRow
  float originalTimeScale = -1.f;

  void Fields(FieldVisitor& v) override;
  void ShowMenu(bool tgt) override;
  void Update() override;

  // Moves the rows by `delta` (positive: older entries), kept within the history.
  void Scroll(std::int32_t delta);
  // The rows' text as shown now (a line per entry on show).
  const std::string& Shown() const { return shown; }

 private:
  void Refresh();
  std::string shown;
  std::uint64_t shownRevision = ~std::uint64_t{0};
  std::int32_t shownFirst = -1;
  bool dragging = false;
  float dragCarry = 0.f;
  Vec2 lastPointer{0.f};
};

}  // namespace sky

#pragma once
#include "menus/AutoRotateAction.h"
#include <utility>
#include <vector>

#include "platform/Hook.h"
#include "platform/Ref.h"

namespace sky {

class Canvas;
class CompactAware;

// A third layout beside portrait and landscape: a landscape window whose canvas stands shorter
// than the height the landscape layout was made for (a small or a wide, low window) takes the
// compact one. It follows the landscape layout on every turn, so its changes land on top; on a
// turn to portrait it lets go of what only it had changed. What changes is the business of the
// scene's CompactAware components, found at its first frame, then of its hooks' listeners.
class CompactLayout : public AutoRotateAction {
  SKY_COMPONENT(CompactLayout)
 public:
  float maxCanvasHeight = 1080.f;  // canvas units: shorter than this is compact
  Ref<Canvas> canvas;              // the canvas measured; when empty, the one on this object
  Hook<> CompactOn;  // every frame while compact: its listeners change only what differs
  Hook<> CompactOff;

  void Fields(FieldVisitor& v) override;
  void LandscapeAction() override;
  void PortraitAction() override;
  void LateUpdate() override;

  bool IsCompact() const { return compact; }

 protected:
  void FindTarget() override;

 private:
  bool Short() const;
  void On();
  void Off(bool portrait);
  std::vector<std::pair<Ref<Component>, CompactAware*>> steps;
  bool landscape = false;
  bool compact = false;
};

}  // namespace sky

#pragma once
#include "menus/AutoRotateAction.h"
#include "platform/Hook.h"

namespace sky {

class Canvas;

// A third layout beside portrait and landscape: a landscape window whose canvas stands shorter
// than the height the landscape layout was made for (a small or a wide, low window) takes the
// compact one. It follows the landscape layout on every turn, so its changes land on top; on a
// turn to portrait it lets go of what only it had changed.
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
  bool landscape = false;
  bool compact = false;
};

}  // namespace sky

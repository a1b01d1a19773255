#pragma once
#include <string>

#include "menus/MenuUserInterface.h"
#include "platform/DateTime.h"
#include "platform/Ref.h"

namespace sky {

class Text;
class UniverseManager;

// Overlay with the date and time and the body in focus with its galaxy; shown while the
// control panel is hidden and on shared screenshots. It leaves the time scale alone.
class MenuSnapshot : public MenuUserInterface {
  SKY_COMPONENT(MenuSnapshot)
 public:
  Ref<UniverseManager> universeManager;  // source of the body in focus and the current galaxy
  bool useUTC = true;                    // UTC, or local time labelled with the zone's standard offset
  Ref<Text> txtCelestialObject;
  Ref<Text> txtDateTime;

  void Fields(FieldVisitor& v) override;
  void Update() override;
  void ShowMenu(bool tgt) override;

  void DisplayInfo();

  // "UTC yyyy/MM/dd-hh:mm:ss", or "UTC" + the offset's whole hours ("+#;-#;0") + the local
  // date and time in the same pattern.
  static std::string FormatDateTime(bool utc);

 private:
  void DisplayDateTime();
  void DisplayCelestialObject();

  // The date line changes once a second; formatting it every frame would allocate every frame.
  struct Shown {
    DateTime when;
    int offsetHours = 0;
    bool utc = true;
    const Text* widget = nullptr;
  };
  Shown lastShown;
  bool haveShown = false;
  std::string bodyLine;  // reused, so an unchanged body line costs no allocation
};

}  // namespace sky

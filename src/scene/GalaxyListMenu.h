#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "scene/CompactAware.h"
#include "scene/GalaxyCatalog.h"

namespace sky {

class BodyArmer;
class Button;
class GalaxyManager;
class MenuGalaxySelection;
class Object;
class RectTransform;
class ScreenTransitions;
class Text;
class TimedMessageController;
class UniverseManager;

// The start screen's list of star systems, a page of buttons at a time: the shipped ones, then
// the player's own files. Reads the files again whenever the start screen comes back and on
// Reload; keeps the random system on show as a file of the player's folder.
class GalaxyListMenu : public Component, public CompactAware {
  SKY_COMPONENT(GalaxyListMenu)
 public:
  Ref<UniverseManager> universe;
  Ref<MenuGalaxySelection> startScreen;  // shown again: the list is read again
  Ref<GalaxyManager> randomTemplate;     // the bodiless galaxy the generator fills
  std::vector<Ref<Button>> slots;        // one page of system buttons, top to bottom
  std::vector<Ref<Text>> slotCaptions;
  Ref<Object> pager;                                  // previous / next page, shown only with several pages
  Ref<RectTransform> listPanel;                       // grows down from its top edge with the rows a page holds
  float headerHeight = 84.f;                          // canvas units above the first row
  float rowPitch = 66.f;                              // canvas units from one row to the next
  float footerHeight = 84.f;                          // below the last row, with the pager
  float marginHeight = 14.f;                          // below the last row, without it
  int pageRows = 0;                                   // rows a page shows, at most one per slot; 0: every slot
  int compactPageRows = 0;                            // in the compact layout; 0: as many as ever
  Ref<Text> txtPage;                                  // "Page 2 of 3"
  Ref<Text> txtProblems;                              // what was skipped at the last reading, or empty
  Ref<TimedMessageController> timedMessage;           // the same, for a few seconds at the top
  Ref<Object> keepButton;                             // shown only while a random system is on show
  Ref<ScreenTransitions> screens;                     // leaves the start screen for play
  Ref<BodyArmer> armer;                               // readies an authored system before its copy is played

  void Fields(FieldVisitor& v) override;
  void CompactOn() override;
  void CompactOff(bool portrait) override;
  void Start() override;
  void Update() override;

  void Reload();
  void Pick(int slot);  // the slot-th button of the page on show
  void PickRandom();
  void NextPage();
  void PreviousPage();
  void KeepSystem();
  // Fewer or more rows a page (a short window's), the first system on show kept on show.
  void SetPageRows(int rows);
  // Enters this system at the first frame, instead of waiting on the start screen.
  void StartIn(GalaxyTemplates::GalaxyDesign design) { pendingStart = std::move(design); }

  int Page() const { return page; }
  int PageCount() const;
  int PerPage() const;
  const std::vector<GalaxyCatalog::Entry>& Entries() const { return entries; }
  bool RandomShown() const { return randomShown; }

 private:
  void ShowPage();
  void Enter(const GalaxyTemplates::GalaxyDesign& design);

  std::vector<GalaxyCatalog::Entry> entries;
  int page = 0;
  bool wasShown = false;
  bool randomShown = false;
  std::optional<GalaxyTemplates::GalaxyDesign> pendingStart;
};

}  // namespace sky

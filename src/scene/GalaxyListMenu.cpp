/*
 * Drives the start screen's paged list of star systems and the button that keeps a random one.
 * Reload fills entries from the catalog, ShowPage lays the current page over the fixed set of
 * slots, and Pick turns a slot back into an entry and enters it. Update watches for the start
 * screen coming back, reads the files again then, and shows the keep button while randomShown
 * holds and a galaxy is in play. PickRandom sets that flag; entering a listed system, returning to
 * the start screen or keeping the system clears it.
 */
#include "scene/GalaxyListMenu.h"

#include <algorithm>

#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "damage/BodyArmer.h"
#include "platform/render/ParticleSystem.h"
#include "hud/TimedMessageController.h"
#include "menus/MenuGalaxySelection.h"
#include "platform/DevLog.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/Utf8.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/SceneOperations.h"
#include "scene/ScreenTransitions.h"

namespace sky {

SKY_OPERATIONS(GalaxyListMenu) {
  ops.Add("PickRandom", &GalaxyListMenu::PickRandom);
  ops.Add("NextPage", &GalaxyListMenu::NextPage);
  ops.Add("PreviousPage", &GalaxyListMenu::PreviousPage);
  ops.Add("Reload", &GalaxyListMenu::Reload);
  ops.Add("KeepSystem", &GalaxyListMenu::KeepSystem);
  ops.Add("Pick", &GalaxyListMenu::Pick);
}

namespace {
constexpr std::size_t kCaptionChars = 28;  // what a button of the list shows of a name

// The ellipsis counts as a character, so 28 keeps 27 of the name. chars must be at least 1, or the
// subtraction wraps.
std::string Shortened(std::string text, std::size_t chars) {
  if (Utf8::CutToChars(text, chars - 1)) text += "\xE2\x80\xA6";  // an ellipsis
  return text;
}
}  // namespace

void GalaxyListMenu::Fields(FieldVisitor& v) {
  v("universe", universe);
  v("startScreen", startScreen);
  v("randomTemplate", randomTemplate);
  v("slots", slots);
  v("slotCaptions", slotCaptions);
  v("pager", pager);
  v("listPanel", listPanel);
  v("headerHeight", headerHeight);
  v("rowPitch", rowPitch);
  v("footerHeight", footerHeight);
  v("marginHeight", marginHeight);
  v("pageRows", pageRows);
  v("compactPageRows", compactPageRows);
  v("txtPage", txtPage);
  v("txtProblems", txtProblems);
  v("timedMessage", timedMessage);
  v("keepButton", keepButton);
  v("screens", screens);
  v("armer", armer);
  v("page", page);
  v("randomShown", randomShown);
}

void GalaxyListMenu::Start() {
  // Set before Reload, so the first Update does not take a start screen already on show for a
  // return and read the files twice.
  wasShown = startScreen && startScreen->IsShown();
  // Read back from a dump with the start screen away, the list reads the files when it comes
  // back, as the session would have, and shows the page it had meanwhile.
  if (Restoring() && !wasShown) return;
  Reload();
}

void GalaxyListMenu::Update() {
  if (pendingStart) {
    // Emptied before Enter, so one request starts one visit.
    GalaxyTemplates::GalaxyDesign design = std::move(*pendingStart);
    pendingStart.reset();
    Enter(design);
  }
  // Coming back to the start screen reads the files again: a file changed meanwhile shows now.
  const bool shown = startScreen && startScreen->IsShown();
  if (shown && !wasShown) {
    randomShown = false;
    Reload();
  }
  wasShown = shown;
  const bool keepable = randomShown && universe && universe->GetCurrentGalaxyManager();
  if (keepButton && keepButton->ActiveSelf() != keepable) keepButton->SetActive(keepable);
}

// A pageRows of 0 means every slot. The result is at least 1, even without slots, because
// PageCount and SetPageRows divide by it.
int GalaxyListMenu::PerPage() const {
  const int all = static_cast<int>(slots.size());
  return std::max(1, pageRows > 0 ? std::min(pageRows, all) : all);
}

void GalaxyListMenu::CompactOn() {
  if (compactPageRows > 0 && pageRows != compactPageRows) SetPageRows(compactPageRows);
}

void GalaxyListMenu::CompactOff(bool) {
  if (compactPageRows > 0) SetPageRows(0);
}

void GalaxyListMenu::SetPageRows(int rows) {
  // Taken before pageRows changes, so the first system on show stays on the new page: page 1 of 9
  // rows starts at entry 9, which with 5 rows is on page 9 / 5 = 1.
  const int first = page * PerPage();
  pageRows = std::max(rows, 0);
  page = first / PerPage();
  ShowPage();
}

// Rounds up: 20 systems at 9 a page give (20 + 8) / 9 = 3. An empty list still has one page, which
// keeps the clamp and the modulo valid.
int GalaxyListMenu::PageCount() const {
  const int perPage = PerPage();
  return std::max(1, (static_cast<int>(entries.size()) + perPage - 1) / perPage);
}

void GalaxyListMenu::Reload() {
  std::vector<std::string> problems;
  entries = GalaxyCatalog::LoadAll(&problems);
  std::string text;
  if (!problems.empty()) {
    text = Shortened(problems.front(), 150);
    if (problems.size() > 1) text += " (and " + std::to_string(problems.size() - 1) + " more)";
  }
  if (txtProblems) txtProblems->text = text;
  if (timedMessage && !text.empty()) timedMessage->ShowTimedMessage(text);
  ShowPage();
}

void GalaxyListMenu::ShowPage() {
  // A reload can leave fewer pages than before.
  page = std::clamp(page, 0, PageCount() - 1);
  const auto perPage = static_cast<std::size_t>(PerPage());
  const std::size_t first = static_cast<std::size_t>(page) * perPage;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (!slots[i]) continue;
    Object* o = slots[i]->GetObject();
    const std::size_t at = first + i;
    // With 12 systems at 9 a page, slot 2 of page 1 shows entry 11 and slot 3 is hidden.
    const bool used = i < perPage && at < entries.size();
    if (used) {
      const std::string& name = entries[at].design.idName;
      // Named after their system, so scripts tap "Sol Button" whichever page it is on.
      o->name = name + " Button";
      if (i < slotCaptions.size() && slotCaptions[i]) {
        slotCaptions[i]->GetObject()->name = o->name + " Text";
        slotCaptions[i]->text = "[" + std::to_string(i + 1) + "]  " + Shortened(name, kCaptionChars);
      }
    } else {
      o->name = "Galaxy Slot " + std::to_string(i + 1);
    }
    if (o->ActiveSelf() != used) o->SetActive(used);
  }
  const bool paged = PageCount() > 1;
  if (pager && pager->ActiveSelf() != paged) pager->SetActive(paged);
  if (txtPage) txtPage->text = "Page " + std::to_string(page + 1) + " of " + std::to_string(PageCount());
  // Every page keeps the height of a full one, so the pager stays put while paging.
  if (listPanel) {
    // An empty list still gets the height of one row.
    const std::size_t rows = std::max<std::size_t>(1, std::min(entries.size(), perPage));
    const float height = headerHeight + rowPitch * static_cast<float>(rows) + (paged ? footerHeight : marginHeight);
    listPanel->SetSizeDelta({listPanel->sizeDelta.x, height});
  }
}

void GalaxyListMenu::NextPage() {
  page = (page + 1) % PageCount();
  ShowPage();
}

void GalaxyListMenu::PreviousPage() {
  // Adding the count first keeps the left side from going negative: page 0 of 3 gives (0 + 3 - 1)
  // % 3 = 2.
  page = (page + PageCount() - 1) % PageCount();
  ShowPage();
}

void GalaxyListMenu::Pick(int slot) {
  if (slot < 0 || slot >= PerPage()) return;
  // The slot counts within the page on show; the test below covers a last page that is not full.
  const std::size_t at = static_cast<std::size_t>(page * PerPage() + slot);
  if (at < entries.size()) Enter(entries[at].design);
}

void GalaxyListMenu::Enter(const GalaxyTemplates::GalaxyDesign& design) {
  Scene* scene = GetScene();
  if (!universe || !scene) return;
  // Built for this visit only: the controller plays a copy, so the template goes at once.
  Object* tpl = GalaxyTemplates::Build(*scene, design);
  // Arms the template before it is handed over, so the copy in play is made from the armed one.
  if (armer) armer->Arm(*tpl->GetComponent<GalaxyManager>());
  if (screens) screens->EnterGalaxy();
  universe->ApplyGalaxyManager(tpl->GetComponent<GalaxyManager>());
  Scene::Destroy(tpl);
  randomShown = false;
}

void GalaxyListMenu::PickRandom() {
  if (!universe || !randomTemplate) return;
  if (screens) screens->EnterGalaxy();
  universe->RandomizeGalaxyManager(randomTemplate.Get());
  randomShown = true;
}

void GalaxyListMenu::KeepSystem() {
  GalaxyManager* galaxy = universe ? universe->GetCurrentGalaxyManager() : nullptr;
  if (!randomShown || !galaxy) return;
  const GalaxyTemplates::GalaxyDesign design = GalaxyCatalog::DesignOf(*galaxy);
  const std::string path = GalaxyCatalog::Keep(design, GalaxyCatalog::PlayerFolder());
  // On failure randomShown stays set, so the button remains for another try.
  if (path.empty()) {
    universe->ShowTimedMessage("The system could not be kept");
    return;
  }
  DevLog::Write("Kept the system of " + design.idName + " in '" + path + "'");
  // The player sees the bare file name, which holds any number Keep added; both kinds of slash are
  // looked for.
  const std::size_t slash = path.find_last_of("/\\");
  universe->ShowTimedMessage("Kept as " + (slash == std::string::npos ? path : path.substr(slash + 1)));
  randomShown = false;  // kept once; the button goes until the next random system
}

}  // namespace sky

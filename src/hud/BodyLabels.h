#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "hud/LabelPlacer.h"
#include "platform/Component.h"
#include "platform/Hook.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sky {

class CelestialObject;
class RectTransform;
class Text;
class UniverseManager;

// Every celestial body on screen gets its name (its object's name, as the HUD shows the body in
// focus) beside its disc, in screen space at a fixed readable size. Where labels would overlap,
// the body in focus wins, then the one that looks larger (the nearer or bigger one); the other
// label is not drawn, and a label that wins its place fades in. No label lies over a shown HUD
// panel, and a body hidden behind a nearer disc gets none. Placed each frame from the main camera once it is placed, so labels never trail their
// bodies; headless runs place them the same way. This object is a rect over the whole canvas,
// first among its siblings so every other widget draws over it.
class BodyLabels : public Component {
  SKY_COMPONENT(BodyLabels)
 public:
  static constexpr const char* PREFS_KEY = "SHOW_BODY_LABELS";  // 1: shown, 0: hidden

  Ref<UniverseManager> universe;              // for the body in focus; none: no label is first
  std::vector<Ref<RectTransform>> hudPanels;  // kept clear of labels while they are shown
  int fontSize = 22;                          // canvas units
  int maxLabels = 48;                         // labels on screen at once
  float gap = 6.f;                            // canvas units between a body's disc and its label
  float fadeInSeconds = 0.3f;                 // real seconds
  Vec4 labelColor{0.82f, 0.88f, 1.f, 0.9f};
  Vec4 focusLabelColor{1.f, 0.82f, 0.42f, 1.f};
  bool shown = true;  // the player's choice, kept in the preferences
  Ref<Text> caption;  // its switch's: what follows "Labels" there says whether they show

  // One label widget and what it shows.
  struct Slot {
    Ref<Text> text;
    Ref<RectTransform> place;   // the text's
    Ref<CelestialObject> body;  // none: unused this frame
    Rect rect;                  // screen pixels, worked out every frame
    float alpha = 0.f;          // fade-in progress, 0 .. 1
    void Fields(FieldVisitor& v);
  };

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  ~BodyLabels() override;

  bool IsShown() const { return shown; }
  // Shows or hides the labels and keeps the choice for the next run; false when the choice
  // could not be saved (it still holds for this run).
  bool SetShown(bool value);
  bool Toggle() { return SetShown(!shown); }
  // The switch's press: toggles, writes the caption, and says so on screen when the choice will
  // not outlast this run.
  void ToggleShown();
  // Places the labels for the main camera as it is now (run every frame before drawing).
  void PlaceLabels();
  const std::vector<Slot>& Slots() const { return slots; }
  // Screen pixels the label of `name` is wide and high at the current canvas scale.
  Vec2 LabelSize(const std::string& name, float canvasScale);

 private:
  void WriteCaption();
  void CreateSlots();
  void HideAll();
  static void Show(Slot& slot, bool on);

  // Label rect of candidate i, worked out when its turn comes; false when it can never show.
  bool CandidateRect(std::size_t i, float canvasScale, float screenWidth, float screenHeight, Rect& rect);

  std::vector<Slot> slots;
  // Per candidate, all on screen; most never get their turn, so what is dear is left for then.
  std::vector<float> priorities;
  std::vector<CelestialObject*> candidateBodies;
  std::vector<Vec4> depths;  // per candidate: screen x, y, distance ahead, disc radius in pixels
  std::vector<Rect> rects;   // per candidate: its label's rect, once asked
  std::vector<std::uint8_t> aliveKnown;  // per candidate: already known not to be destroyed
  std::vector<Rect> panelRects;
  LabelPlacer::Scratch placement;
  std::vector<int> slotOf;                        // per candidate: its slot, or -1
  std::vector<int> occluders;                     // candidates whose disc is large enough to hide another body
  std::vector<int> winners;                       // candidates shown this frame
  Ref<RectTransform> area;                        // this object's
  std::unordered_map<std::string, float> widths;  // canvas units per name at fontSize
  std::u32string decoded;
  int measuredFontSize = -1;

  Hook<Scene&>::Slot beforeDraw;
};

}  // namespace sky

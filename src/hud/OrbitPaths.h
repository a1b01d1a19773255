#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Hook.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sky {

class LineBatch;
class Text;
class UniverseManager;

// The whole ellipse of every orbit as a thin line: one loop per orbit controller, in its pivot's
// frame, where the controller moves the body (the pivot's origin a focus, the centre c along -X),
// so a body always sits on its line. Brighter for the body in focus. Rebuilt each frame from the
// live controllers once the cameras are placed, just before drawing, so deployed, destroyed and
// replaced orbits show at once; headless runs keep the same loops undrawn. Satellites' orbits show only while there are fewer
// satellites on orbits than `satellitePathLimit`: past that, a swarm would be a smear.
class OrbitPaths : public Component {
  SKY_COMPONENT(OrbitPaths)
 public:
  static constexpr const char* PREFS_KEY = "SHOW_ORBIT_PATHS";  // 1: shown, 0: hidden

  Ref<LineBatch> lines;           // where the loops go; this object's own when empty at creation
  Ref<UniverseManager> universe;  // for the body in focus; none: no orbit is highlighted
  int satellitePathLimit = 200;   // satellites on orbits below which their paths show
  std::string satelliteTag = "Satellite";
  Vec4 pathColor{0.42f, 0.62f, 0.95f, 0.5f};
  Vec4 satelliteColor{0.55f, 0.85f, 0.7f, 0.3f};
  Vec4 focusColor{1.f, 0.82f, 0.42f, 0.95f};
  bool shown = true;  // the player's choice, kept in the preferences
  Ref<Text> caption;  // its switch's: what follows "Orbits" there says whether they show

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;
  ~OrbitPaths() override;

  bool IsShown() const { return shown; }
  // Shows or hides the paths and keeps the choice for the next run; false when the choice
  // could not be saved (it still holds for this run).
  bool SetShown(bool value);
  bool Toggle() { return SetShown(!shown); }
  // The switch's press: toggles, writes the caption, and says so on screen when the choice will
  // not outlast this run.
  void ToggleShown();
  // Builds the loops from the orbits as they are now (run every frame before drawing).
  void Refresh();

 private:
  void WriteCaption();
  Hook<Scene&>::Slot beforeDraw;
  std::vector<std::uint8_t> satelliteOrbit;  // per orbit controller this frame: its body is a satellite
  // Per orbit controller, by its place in the list: the item it had when last asked and whether
  // that item is a satellite. An object's tag is given where it is made (scene file, copy,
  // recipe), so the answer holds for as long as the handle names the same object; asking every
  // orbit's item every frame costs two cache misses an orbit.
  struct KnownItem {
    Handle item;
    bool satellite = false;
  };
  std::vector<KnownItem> knownItems;
  std::string knownForTag;  // the satellite tag the answers were given for
};

}  // namespace sky

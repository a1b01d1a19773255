#pragma once
#include "menus/AutoRotateAction.h"
#include "platform/Component.h"
#include "scene/CompactAware.h"
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/ui/TextLayout.h"

namespace sky {

// Lays the shown children of its widget out in rows of equal cells, top row first, and fits
// its own rect around them; a widget added later, or shown again, takes the next cell. With
// `turnsWithScreen` it takes its `landscape` and `portrait` arrangement as the screen turns.
class StackLayout : public AutoRotateAction, public CompactAware {
  SKY_COMPONENT(StackLayout)
 public:
  struct Arrangement {
    Vec2 anchor{0.5f, 0.5f};  // fraction of the parent rect
    Vec2 pivot{0.5f, 0.5f};   // fraction of the own rect placed at `position`
    Vec2 position{0.f, 0.f};  // canvas units from the anchor
    int columns = 1;
    Vec2 cellSize{400.f, 70.f};  // canvas units
    Vec2 spacing{14.f, 14.f};    // canvas units between cells
    float padding = 14.f;        // canvas units round the cells
    // When the cells would stand taller than this (canvas units; 0: no limit), they shrink
    // down to minCellHeight, then wrap into more columns.
    float maxHeight = 0.f;
    float minCellHeight = 0.f;
    float maxWidth = 0.f;  // canvas units; 0: no limit; more columns narrow the cells to fit
    // Canvas units: cells narrower than this take the room of `nearClearance` instead.
    float minCellWidth = 0.f;
    // Cells never stand shorter than this many screen pixels, whatever the canvas scale; and never
    // shorter than a caption wrapped to a narrowed cell needs.
    float minCellPixels = 0.f;
    // Limits from the parent rect (0: none): the height it leaves above and below the column,
    // and how far from the parent's centre the column stays, as a fraction of its shorter side.
    float reserveHeight = 0.f;
    float middleClearance = 0.f;
    float nearClearance = 0.f;  // how near cells too narrow at middleClearance may come

    void Fields(FieldVisitor& v);
  };

  Arrangement arrangement;  // the one in use
  bool turnsWithScreen = false;
  Arrangement landscape, portrait;
  bool hasCompact = false;  // takes `compact` in the compact layout
  Arrangement compact;

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void LandscapeAction() override;
  void PortraitAction() override;
  void CompactOn() override;
  void CompactOff(bool portrait) override;
  void LateUpdate() override { Relayout(); }

  void Use(const Arrangement& a);
  void Relayout();

 private:
  Arrangement built;  // the one it came with, for one that does not turn
  // The height one child's caption needs at one width, kept until either changes.
  struct Measured {
    std::string text;
    int fontSize = -1;
    float width = -1.f, insetY = 0.f, height = 0.f;
  };
  float CaptionNeed(std::size_t index, Object& cell, float width);

  TextLayout measure;              // reused to size captions
  std::vector<Measured> measured;  // per child and tried column count: a steady layout measures nothing
};

}  // namespace sky

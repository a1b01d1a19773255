#pragma once

namespace sky {

// What a component does in the compact layout of a short landscape canvas. The scene's
// CompactLayout finds every one below its scene's roots at its first frame, in tree order, and
// calls them after each of its own steps: CompactOn every frame while the canvas is short (so
// only what differs is changed), CompactOff once on leaving it.
class CompactAware {
 public:
  virtual ~CompactAware() = default;
  virtual void CompactOn() = 0;
  // `portrait`: the screen has just turned upright, so what turns with it is left to its turn.
  virtual void CompactOff(bool portrait) = 0;
};

}  // namespace sky

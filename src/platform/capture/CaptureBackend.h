#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/capture/FrameBytes.h"
#include "platform/capture/RgbImage.h"

namespace sky {

// Reads the finished frame. The null backend returns a black frame (or the picture a test set).
class CaptureBackend {
 public:
  virtual ~CaptureBackend() = default;
  // The rectangle at (x, y) from the bottom-left corner, into `out` (top row first). False when
  // nothing can be read.
  virtual bool ReadPixels(int x, int y, int width, int height, RgbImage& out) = 0;

  // Deferred read-back, so the frame need not wait for the copy: StartRead begins reading the
  // rectangle of the frame just drawn and returns a ticket (0: it cannot be read); Ready says
  // whether Take would return without waiting; Take hands the bytes over (waiting if need be,
  // reusing the capacity of `out.bytes`) and ends the ticket. This default reads at once.
  virtual std::uint32_t StartRead(int x, int y, int width, int height);
  virtual bool Ready(std::uint32_t ticket);
  virtual bool Take(std::uint32_t ticket, FrameBytes& out);

 private:
  std::vector<std::pair<std::uint32_t, RgbImage>> readDone;
  std::uint32_t lastTicket = 0;
};

}  // namespace sky

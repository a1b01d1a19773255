#include "platform/capture/CaptureBackend.h"

namespace sky {

std::uint32_t CaptureBackend::StartRead(int x, int y, int width, int height) {
  RgbImage image;
  if (!ReadPixels(x, y, width, height, image)) return 0;
  if (++lastTicket == 0) ++lastTicket;
  readDone.emplace_back(lastTicket, std::move(image));
  return lastTicket;
}

bool CaptureBackend::Ready(std::uint32_t) { return true; }

bool CaptureBackend::Take(std::uint32_t ticket, FrameBytes& out) {
  for (auto it = readDone.begin(); it != readDone.end(); ++it) {
    if (it->first != ticket) continue;
    out.width = it->second.width;
    out.height = it->second.height;
    out.channels = 3;
    out.bottomUp = false;
    out.bytes = std::move(it->second.pixels);
    readDone.erase(it);
    return true;
  }
  return false;
}

}  // namespace sky

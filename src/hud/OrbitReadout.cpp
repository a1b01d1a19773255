/*
 * Holds the orbit's yaw, pitch and range, and rewrites the whole text line whenever a setter
 * changes one of them.
 */
#include "hud/OrbitReadout.h"

#include <cmath>
#include <cstdio>

#include "platform/SceneOperations.h"
#include "platform/ui/Text.h"

namespace sky {

SKY_OPERATIONS(OrbitReadout) {
  ops.Add("SetYaw", &OrbitReadout::SetYaw);
  ops.Add("SetPitch", &OrbitReadout::SetPitch);
  ops.Add("SetOffset", &OrbitReadout::SetOffset);
}

void OrbitReadout::Fields(FieldVisitor& v) {
  v("text", text);
  v("yaw", yaw);
  v("pitch", pitch);
  v("range", range);
}

void OrbitReadout::SetYaw(float degrees) {
  yaw = degrees;
  Show();
}

void OrbitReadout::SetPitch(float degrees) {
  pitch = degrees;
  Show();
}

void OrbitReadout::SetOffset(float units) {
  // The sign is flipped for display: an offset of -12 reads as range 12.
  range = -units;
  Show();
}

void OrbitReadout::Show() {
  Text* t = text.Get();
  // Without a text the setters still keep their values.
  if (!t) return;
  char line[128];
  std::snprintf(line, sizeof line, "Orbit  yaw %ld\u00b0  pitch %ld\u00b0  range %ld   (drag, pinch or wheel)", std::lround(yaw),
                std::lround(pitch), std::lround(range));
  t->text.assign(line);
}

}  // namespace sky

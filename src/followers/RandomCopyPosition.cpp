#include "followers/RandomCopyPosition.h"

#include "platform/Object.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Time.h"

namespace sky {

namespace {
// All three keys must hold a value other than the "nothing stored" marker.
bool RetrieveTriple(std::string_view kx, std::string_view ky, std::string_view kz, float& x, float& y, float& z) {
  const float none = RandomCopyPosition::defaultInvalidFloatPosRot;
  x = Prefs::GetFloat(kx, none);
  y = Prefs::GetFloat(ky, none);
  z = Prefs::GetFloat(kz, none);
  if (x != none && y != none && z != none) return true;
  x = y = z = 0.f;
  return false;
}
}  // namespace

void RandomCopyPosition::Fields(FieldVisitor& v) {
  v("targetPositions", targetPositions);
  v("offset", offset);
  v("updatePeriod", updatePeriod);
  v("useSavedPosition", useSavedPosition);
  v("forcedIniialUpdate", forcedIniialUpdate);
  v("paused", paused);
  v("updatedPosition", updatedPosition);
  v("timer", timer);
}

void RandomCopyPosition::Awake() {
  // Read back from a dump, the object stands where it last jumped to.
  if (!forcedIniialUpdate || Restoring()) return;
  if (!useSavedPosition || !CheckUsePositionFromSavedPref(false)) RandomCopyPositionFromTarget();
}

void RandomCopyPosition::Start() {
  if (Restoring()) return;
  // The first frame jumps again, even after a stored position was taken at creation.
  timer = 0.f;
  updatedPosition = false;
}

void RandomCopyPosition::Update() {
  if (paused) return;
  if (updatePeriod > 0.f) {
    if (timer > 0.f) {
      timer -= Time::UnscaledDeltaTime();
    } else {
      timer = updatePeriod;
      updatedPosition = false;
    }
  } else {
    updatedPosition = false;
  }
  if (!updatedPosition) RandomCopyPositionFromTarget();
}

void RandomCopyPosition::RandomCopyPositionFromTarget() {
  if (targetPositions.empty()) return;
  const Ref<Object>& chosen =
      targetPositions[static_cast<std::size_t>(Random::Index(static_cast<int>(targetPositions.size())))];
  // An empty entry leaves the jump pending, so the next frame draws again.
  if (Object* go = chosen.Get()) CopyPosition(go);
}

void RandomCopyPosition::CopyPosition(Object* go) {
  if (!go) return;
  GetObject()->SetPosition(go->Position() + offset);
  updatedPosition = true;
}

bool RandomCopyPosition::CheckUsePositionFromSavedPref(bool clearPref) {
  (void)clearPref;
  float xp, yp, zp, xr, yr, zr;
  const bool havePosition = RetrieveTransitionPosition(xp, yp, zp);
  const bool haveRotation = RetrieveTransitionRotation(xr, yr, zr);
  if (!havePosition) return false;
  Object* self = GetObject();
  self->SetPosition({xp, yp, zp});
  if (haveRotation) self->SetRotation(Euler(xr, yr, zr));
  return true;
}

bool RandomCopyPosition::RetrieveTransitionPosition(float& xp, float& yp, float& zp) {
  return RetrieveTriple(transitionXPosName, transitionYPosName, transitionZPosName, xp, yp, zp);
}

bool RandomCopyPosition::RetrieveTransitionRotation(float& xr, float& yr, float& zr) {
  return RetrieveTriple(transitionXRotName, transitionYRotName, transitionZRotName, xr, yr, zr);
}

}  // namespace sky

#pragma once
#include <vector>

#include "common/MinMax.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace sky {

class AudioClip;
class AudioSource;
class CelestialObject;
class Image;
class Object;
class ParticleSystem;
class UniverseManager;

// Deploys satellites: copies the selected template and puts the copy on a random elliptic orbit
// round the body in focus, with a sound, an optional particle tail and a self-destruction hook.
class SatellitePlacer : public Component {
  SKY_COMPONENT(SatellitePlacer)
 public:
  Ref<UniverseManager> universeManager;                    // source of the body in focus
  std::vector<Ref<CelestialObject>> satelliteTemplates;    // bodies on template objects
  MinMax majorDiameterRatioRange{1.f, 5.f};                // orbit size in host diameters
  float majorDiameterTopUpValue = 200.f;                   // scene units added to the major diameter
  float focusOffsetFactorUpperLimit = 0.9f;                // the factor is drawn from 0 to this
  MinMax orbitalPeriodRange{-60.f, 60.f};                  // revolutions per minute; sign = direction
  MinMax orbitalPeriapsisArgumentRange{-90.f, 90.f};       // degrees
  MinMax orbitalAscendingNodeLongitudeRange{-90.f, 90.f};  // degrees
  MinMax orbitalInclinationRange{-90.f, 90.f};             // degrees
  Ref<AudioClip> catchingOrbitAudio;                       // played on each deployment
  Ref<ParticleSystem> tailEffectTemplate;                  // effect template copied onto each satellite
  Ref<Image> satelliteIconHolder;                          // shows the selected template's icon
  Ref<AudioSource> audsrc;                                 // own audio source, found at the first frame
  int satelliteIndex = -1;                                 // selected template; -1: none

  void Fields(FieldVisitor& v) override;
  void Start() override;

  // A new satellite round the body in focus, or nullptr.
  virtual CelestialObject* Place();
  void ProceedToNextSatellite();
  void ProceedToSatellite(int idx);

 protected:
  // With `orbit` the satellite copies that body's orbit instead of drawing one.
  virtual CelestialObject* PlaceOnOrbit(CelestialObject* host, const CelestialObject* orbit);
};

}  // namespace sky

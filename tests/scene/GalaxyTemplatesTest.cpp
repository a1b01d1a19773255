#include <gtest/gtest.h>

#include "core/GalaxyManager.h"
#include "orbits/CelestialObject.h"
#include "platform/AssetReader.h"
#include "platform/SceneDump.h"
#include "scene/GalaxyCatalog.h"
#include "scene/GalaxyTemplates.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

using Design = GalaxyTemplates::GalaxyDesign;

class GalaxyTemplatesTest : public test::SceneFixture {};

TEST_F(GalaxyTemplatesTest, AuthoredOrbitsClearTheirCentralBodies) {
  for (const Design& g : {GalaxyTemplates::SolarSystem(), GalaxyTemplates::TwinSuns(), GalaxyTemplates::MoonSwarm()}) {
    ASSERT_FALSE(g.bodies.empty()) << g.idName;
    EXPECT_EQ(g.bodies[0].parent, -1) << g.idName;
    for (std::size_t i = 1; i < g.bodies.size(); ++i) {
      const auto& b = g.bodies[i];
      ASSERT_GE(b.parent, 0) << b.name;
      ASSERT_LT(static_cast<std::size_t>(b.parent), i) << b.name << " orbits a body listed after it";
      const auto& centre = g.bodies[static_cast<std::size_t>(b.parent)];
      // Closest approach a(1 - e) must keep the two spheres apart.
      float periapsis = b.orbitMajor * 0.5f * (1.f - b.eccentricity);
      EXPECT_GT(periapsis, (b.diameter + centre.diameter) * 0.5f) << g.idName << ": " << b.name;
      EXPECT_GE(b.eccentricity, 0.f);
      EXPECT_LT(b.eccentricity, 1.f);
    }
  }
}

TEST_F(GalaxyTemplatesTest, CopiedTemplateCollectsEveryBodyAndPutsSiblingsOnOrbits) {
  Design design = GalaxyTemplates::SolarSystem();
  Object* tpl = GalaxyTemplates::Build(*scene, design);
  ASSERT_TRUE(tpl->IsTemplate());
  Object* galaxy = scene->Instantiate(*tpl);
  auto* gm = galaxy->GetComponent<GalaxyManager>();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->IDName, "Sol");
  EXPECT_EQ(gm->celestialObjectList.size(), design.bodies.size());
  Frames(2);
  // After the first frame every planet hangs on its own pivot below the Sun.
  Object* sun = galaxy->Find("Sun");
  ASSERT_NE(sun, nullptr);
  EXPECT_NE(sun->Find("Orbitee Earth/Earth"), nullptr);
  EXPECT_NE(sun->Find("Orbitee Earth/Earth/Orbitee Moon/Moon"), nullptr);
  EXPECT_NE(sun->Find("Components/Body"), nullptr);
  EXPECT_EQ(sun->Find("Components/Body")->tag, "Celestial Body");
}

// The shipped files build the very trees the authored code built: same objects, same fields, and
// after two seconds of play the same positions.
TEST_F(GalaxyTemplatesTest, ShippedFilesBuildTheAuthoredDesigns) {
  const std::pair<const char*, Design> cases[] = {
      {"sol.json", GalaxyTemplates::SolarSystem()}, {"twin-suns.json", GalaxyTemplates::TwinSuns()}, {"moon-swarm.json", GalaxyTemplates::MoonSwarm()}};
  for (const auto& [file, authored] : cases) {
    SCOPED_TRACE(file);
    auto entry = GalaxyCatalog::LoadFile(AssetReader::Locate(std::string("galaxies/") + file));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->design, authored);
    Object* fromCode = GalaxyTemplates::Build(*scene, authored);
    Object* fromFile = GalaxyTemplates::Build(*scene, entry->design);
    EXPECT_EQ(SceneDump::ObjectToJson(*fromFile), SceneDump::ObjectToJson(*fromCode));
    Object* a = scene->Instantiate(*fromCode);
    Object* b = scene->Instantiate(*fromFile);
    Frames(120);
    EXPECT_EQ(SceneDump::ObjectToJson(*b), SceneDump::ObjectToJson(*a));
    Scene::Destroy(a);
    Scene::Destroy(b);
    Frames(1);
  }
}

}  // namespace
}  // namespace sky

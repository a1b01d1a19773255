#include <gtest/gtest.h>

#include "core/GalaxyManager.h"
#include "orbits/CelestialObject.h"
#include "orbits/StarSystemCreator.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/AssetReader.h"
#include "platform/SceneDump.h"
#include "scene/GalaxyCatalog.h"
#include "scene/GalaxyFile.h"
#include "scene/GalaxyTemplates.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

using Design = GalaxyTemplates::GalaxyDesign;

class GalaxyTemplatesTest : public test::SceneFixture {
 protected:
  static std::vector<Design> Shipped() {
    std::vector<Design> designs;
    for (auto& e : GalaxyCatalog::LoadShipped()) designs.push_back(std::move(e.design));
    return designs;
  }
};

TEST_F(GalaxyTemplatesTest, AuthoredOrbitsClearTheirCentralBodies) {
  const std::vector<Design> shipped = Shipped();
  ASSERT_EQ(shipped.size(), 3u);
  for (const Design& g : shipped) {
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
  Design design = Shipped().at(0);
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

// Each shipped file is written exactly as the game writes designs, so a kept copy of one reads
// the same; and what it builds holds still between two builds (nothing random in a design).
TEST_F(GalaxyTemplatesTest, ShippedFilesReadBackAsTheyAreWritten) {
  for (const char* file : {"sol.json", "twin-suns.json", "moon-swarm.json"}) {
    SCOPED_TRACE(file);
    std::string text, error;
    ASSERT_TRUE(
        AssetReader::ReadNow(AssetReader::Locate(std::string("galaxies/") + file), GalaxyFile::kMaxBytes, text, error))
        << error;
    GalaxyFile::Result r = GalaxyFile::Parse(text);
    ASSERT_TRUE(r.design) << r.error;
    EXPECT_TRUE(r.notes.empty());
    EXPECT_EQ(GalaxyFile::Write(*r.design), text);
    EXPECT_EQ(SceneDump::ObjectToJson(*GalaxyTemplates::Build(*scene, *r.design)),
              SceneDump::ObjectToJson(
                  *GalaxyTemplates::Build(*scene, *GalaxyFile::Parse(GalaxyFile::Write(*r.design)).design)));
  }
}

// A body from a system file and one the generator forms share one recipe: their spheres carry
// the same components with the same settings, but for the mass and the look they are given.
TEST_F(GalaxyTemplatesTest, AuthoredAndGeneratedBodiesShareTheirSphereRecipe) {
  GalaxyTemplates::BodyDesign authored;
  authored.name = "Pebble";
  authored.mass = 120.f;
  Object* galaxy = scene->Instantiate(*GalaxyTemplates::Build(*scene, {"Tiny", "Tiny", {authored}}));
  const nlohmann::json fromFile = SceneDump::ObjectToJson(*galaxy->Find("Pebble/Components/Body"));

  auto* creator = scene->CreateObject("Creator")->AddComponent<StarSystemCreator>();
  const Material look = GalaxyTemplates::MaterialFor(authored.look, authored.color);
  Object* formed = creator->CreateCelestialObjectSet("Pebble", 120.f, 100.f, Vec3(0.f), Vec3(0.f), 2.f,
                                                     SpinController::Axis::Y, 0.f, 0.f, 0.f, Vec3(0.f), &look, true,
                                                     nullptr);
  ASSERT_NE(formed, nullptr);
  const nlohmann::json fromGenerator = SceneDump::ObjectToJson(*formed->Find("Components/Body"));
  ASSERT_EQ(fromFile["components"].size(), fromGenerator["components"].size());
  for (std::size_t i = 0; i < fromFile["components"].size(); ++i) {
    SCOPED_TRACE(fromFile["components"][i]["type"].dump());
    nlohmann::json a = fromFile["components"][i], b = fromGenerator["components"][i];
    // Each points at its own body; the recipe is the rest.
    for (nlohmann::json* c : {&a, &b})
      if ((*c)["fields"].contains("audsrc")) (*c)["fields"]["audsrc"] = (*c)["fields"]["audsrc"].is_string();
    EXPECT_EQ(a, b);
  }
  EXPECT_EQ(fromFile["tag"], "Celestial Body");
  EXPECT_EQ(fromGenerator["tag"], "Celestial Body");
}

}  // namespace
}  // namespace sky

/*
 * Checks how star systems on disk become catalog entries and how a system on show becomes a file
 * again. Tests on the first fixture write small JSON files into a temporary folder of their own,
 * load that folder and compare the names, their order and the list of problems. Tests on the
 * second fixture start from a galaxy in the scene, turn it into a design, and compare that design
 * with the one it came from or with what a kept file gives back. Orbits are read only after a
 * frame has run, because the bodies set them up then. The persistent data path is state shared by
 * the whole process, so the fixture clears it when a test ends.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include <fstream>
#include <glm/gtc/epsilon.hpp>
#include <string>
#include <vector>

#include "core/GalaxyManager.h"
#include "core/LookAtController.h"
#include "orbits/CelestialObject.h"
#include "orbits/EllipticSpinController.h"
#include "orbits/StarSystemCreator.h"
#include "platform/Application.h"
#include "platform/DevLog.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "scene/GalaxyCatalog.h"
#include "scene/GalaxyFile.h"
#include "scene/GalaxyTemplates.h"
#include "scene/MainScene.h"
#include "support/SceneFixture.h"
#include "support/TempDir.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

// Good fills both "%s" marks by search and replace; no printf call sees this text. Good("beta")
// gives a system "beta" whose host is "Star of beta", so a one-letter change in a name's length
// changes the file size by two bytes.
const char* kGood = R"({"name": "%s", "bodies": [
  {"name": "Star of %s", "mass": 3000, "diameter": 500, "look": {"kind": "star", "color": [1, 0.9, 0.6]}},
  {"name": "Rock", "parent": 0, "mass": 10, "diameter": 100, "orbit": {"majorDiameter": 5000, "rpm": 2}}]})";

std::string Good(const std::string& name) {
  std::string s = kGood;
  // Each search starts again from the beginning and ends when no mark is left, so a name must not
  // contain "%s" itself.
  for (std::size_t at; (at = s.find("%s")) != std::string::npos;) s.replace(at, 2, name);
  return s;
}

class GalaxyCatalogTest : public test::SceneFixture {
 protected:
  GalaxyCatalogTest() : dir(test::UniqueTempDir("skyloom-catalog")) {}
  // This body runs before the SceneFixture destructor. The path is cleared so that a later test
  // does not look for player files in a folder that is gone.
  ~GalaxyCatalogTest() override {
    Application::SetPersistentDataPath("");
    fs::remove_all(dir);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // caller's next line. Binary mode keeps the byte count the same on every platform, which matters
  // where a test depends on file size. An existing file is replaced.
  void Put(const std::string& name, const std::string& text) { std::ofstream(dir / name, std::ios::binary) << text; }
  static std::vector<std::string> Names(const std::vector<GalaxyCatalog::Entry>& entries) {
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.design.idName);
    return names;
  }

  fs::path dir;
};

TEST_F(GalaxyCatalogTest, FolderListsValidFilesInNameOrderAndSkipsBadOnesWithOneLineEach) {
  Put("b.json", Good("beta"));
  Put("a.json", Good("Gamma"));
  // The file names run against the system names: a.json holds Gamma and c.json holds Alpha. The
  // expected order therefore shows sorting by system name, and "beta" between the two capitals
  // shows that case is ignored, since plain byte order would put it last.
  Put("c.json", Good("Alpha"));
  // Holds a good system under another extension. It must be neither listed nor reported, which is
  // why four problems are expected and not five.
  Put("notes.txt", Good("Not A System"));
  Put("broken.json", R"({"name": "Broken", "bodies": [{"name": "S", "mass": 1, "diameter": 1},
    {"name": "P", "parent": 0, "mass": 1, "diameter": 1, "orbit": {"majorDiameter": 10, "rpm": 1}},
    {"name": "M", "parent": 1, "mass": 1, "diameter": 1, "orbit": {"majorDiameter": 10, "rpm": 1, "eccentricity": 1.5}}]})");
  // 2u << 20 is 2097152 bytes, twice the limit. Spaces alone are not valid JSON either, so the
  // message expected below also shows that size is checked before the text is parsed.
  Put("huge.json", std::string(2u << 20, ' '));
  Put("text.json", "hello");
  // A folder whose name ends in .json matches by extension, so the loader has to look at the file
  // type as well.
  fs::create_directories(dir / "folder.json");
  std::vector<std::string> problems;
  std::vector<GalaxyCatalog::Entry> entries = GalaxyCatalog::LoadFolder(dir.string(), &problems);
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"Alpha", "beta", "Gamma"}));
  for (const auto& e : entries) EXPECT_FALSE(e.shipped);
  ASSERT_EQ(problems.size(), 4u);
  // The folder is reported first although "broken.json" sorts before it; the three regular files
  // follow in name order.
  EXPECT_EQ(problems[0], "Star system file 'folder.json' skipped: not a regular file");
  EXPECT_EQ(problems[1],
            "Star system file 'broken.json' skipped: bodies[2].orbit.eccentricity: must be in [0, 1), got 1.5");
  EXPECT_EQ(problems[2], "Star system file 'huge.json' skipped: larger than the limit of 1048576 bytes");
  // rfind with position 0 tests for a prefix. The parser's own detail after it is left open, and
  // is printed if the check fails.
  EXPECT_EQ(problems[3].rfind("Star system file 'text.json' skipped: (file): not valid JSON", 0), 0u) << problems[3];
  for (const auto& p : problems) EXPECT_TRUE(DevLog::Contains(p)) << p;
}

// F5 reads a file again only when its size or time changed; one whose content changed under the
// same size and time is taken from the last reading, which shows no reading took place.
TEST_F(GalaxyCatalogTest, AReloadReadsOnlyFilesWhoseSizeOrTimeChanged) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "this emscripten cannot set a file's time: utimensat stores another one";
#endif
  Put("a.json", Good("Alpha"));
  // This file stays untouched through the test. Its problem must come back on each load, so a
  // failed reading has to be remembered just like a good one.
  Put("bad.json", "nonsense");
  std::vector<std::string> problems;
  EXPECT_EQ(Names(GalaxyCatalog::LoadFolder(dir.string(), &problems)), (std::vector<std::string>{"Alpha"}));
  // The time of the first reading is the base for the steps below, which either restore it or move
  // away from it.
  const auto when = fs::last_write_time(dir / "a.json");
  struct Step {
    const char* what;
    std::string content;
    bool keepTime;
    std::vector<std::string> names;
  };
  // The steps build on one another, because each compares with what the last load remembered.
  // "Alpha" and "Aleph" both have five letters, so the first step keeps the size and still gives
  // "Alpha". The second changes only the time, and "Aleph" appears. In the third, "Alephs" occurs
  // twice in the text and makes the file two bytes longer.
  const Step steps[] = {
      {"same size and time: not read", Good("Aleph"), true, {"Alpha"}},
      {"a new time: read", Good("Aleph"), false, {"Aleph"}},
      {"a new size under the old time: read", Good("Alephs"), true, {"Alephs"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    Put("a.json", step.content);
    // This has to follow Put, since writing the file gives it a new time. Five seconds is a gap
    // that even file systems with two-second time stamps can record.
    fs::last_write_time(dir / "a.json", step.keepTime ? when : when + std::chrono::seconds(5));
    // Emptied so that the count below belongs to this load alone.
    problems.clear();
    EXPECT_EQ(Names(GalaxyCatalog::LoadFolder(dir.string(), &problems)), step.names);
    EXPECT_EQ(problems.size(), 1u) << "an unchanged bad file is still named";
  }
  // bad.json is still in the folder, but it yields a problem and no entry, so the list is empty
  // once a.json is gone.
  fs::remove(dir / "a.json");
  EXPECT_TRUE(GalaxyCatalog::LoadFolder(dir.string(), &problems).empty()) << "a file that went is gone";
}

TEST_F(GalaxyCatalogTest, AtMostAThousandPlayerFilesAreReadAndTheRestCounted) {
  // Writes 1003 files, s0000.json to s1002.json. The zero padding makes text order equal number
  // order, and each system is named after its file, so the last one kept must be s0999. A name
  // takes 10 characters and the closing null, which fits the buffer of 16.
  for (std::size_t i = 0; i < GalaxyCatalog::kMaxPlayerFiles + 3; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "s%04zu.json", i);
    Put(name, Good(name));
  }
  std::vector<std::string> problems;
  std::vector<GalaxyCatalog::Entry> entries = GalaxyCatalog::LoadFolder(dir.string(), &problems);
  EXPECT_EQ(entries.size(), GalaxyCatalog::kMaxPlayerFiles);
  EXPECT_EQ(entries.back().design.idName, "s0999.json") << "the first in name order";
  // The surplus files share one line with a count; they are not named one by one.
  EXPECT_EQ(problems, (std::vector<std::string>{"Star systems: 3 files of " + DevLog::Quoted(dir.string()) +
                                               " left out; at most 1000 are read"}));
}

// A player who has never saved a system has no such folder, so its absence counts as an empty list
// and not as a problem.
TEST_F(GalaxyCatalogTest, MissingFolderHasNoSystemsAndNoComplaint) {
  std::vector<std::string> problems;
  EXPECT_TRUE(GalaxyCatalog::LoadFolder((dir / "none").string(), &problems).empty());
  EXPECT_TRUE(problems.empty());
}

TEST_F(GalaxyCatalogTest, ShippedSystemsComeFirstThenThePlayersOwn) {
  Application::SetPersistentDataPath(dir.string());
  // LoadAll looks for player files in "galaxies" below the persistent data path, not in the path
  // itself.
  fs::create_directories(dir / "galaxies");
  std::ofstream(dir / "galaxies" / "mine.json") << Good("Aardvark");
  std::vector<std::string> problems;
  std::vector<GalaxyCatalog::Entry> all = GalaxyCatalog::LoadAll(&problems);
  // The message after << is evaluated only when the check fails, and then the vector holds an
  // element, so front() is valid.
  EXPECT_TRUE(problems.empty()) << problems.front();
  // "Aardvark" would sort first by name, yet it follows the shipped systems. Those keep an order
  // of their own, with "Twin Suns" ahead of "Moon Swarm".
  EXPECT_EQ(Names(all), (std::vector<std::string>{"Sol", "Twin Suns", "Moon Swarm", "Aardvark"}));
  EXPECT_TRUE(all[0].shipped);
  EXPECT_FALSE(all[3].shipped);

  std::string error;
  // Resolve accepts a shipped name in any case, a player system's name, or a path to a file.
  EXPECT_EQ(GalaxyCatalog::Resolve("twin suns", error)->design.idName, "Twin Suns");
  EXPECT_EQ(GalaxyCatalog::Resolve("Aardvark", error)->design.idName, "Aardvark");
  // Lies beside the "galaxies" folder and not in it, so only the path can lead to it.
  Put("elsewhere.json", Good("Elsewhere"));
  EXPECT_EQ(GalaxyCatalog::Resolve((dir / "elsewhere.json").string(), error)->design.idName, "Elsewhere");
  // A failed lookup gives an empty result and puts the reason into error.
  EXPECT_FALSE(GalaxyCatalog::Resolve("Nowhere", error));
  EXPECT_NE(error.find("no star system named 'Nowhere'"), std::string::npos) << error;
}

TEST_F(GalaxyCatalogTest, FileStemsAreSafeFileNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"Host - Ra", "Host - Ra"}, {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
      {"..hidden.", "hidden"},    {"", "System"},
      {"Ñandú 星", "Ñandú 星"},
  };
  for (const auto& [name, stem] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(GalaxyCatalog::FileStem(name), stem);
  }
}

// A random system kept into a folder reads back as the same bodies on the same orbits.
class KeepSystemTest : public GalaxyCatalogTest {
 protected:
  // Builds a galaxy the way the creator does, from a template with a manager and a light, and
  // returns the manager of the copy in the scene. The scene owns the objects. Callers that need
  // orbits must still run a frame.
  GalaxyManager* RandomGalaxy() {
    Object* holder = scene->CreateObject("Star System Creator");
    holder->SetActive(false);  // no first frame: the fallback names and no name files
    auto* creator = holder->AddComponent<StarSystemCreator>();
    creator->moonPerPlanetLimit = 3;
    // A chance of 1 takes the luck out of whether a planet may bear moons, so that orbits around
    // planets are covered too.
    creator->moonBearingChance = 1.f;
    creator->hostMaterialList = {GalaxyTemplates::MaterialFor(GalaxyTemplates::Look::Star, {1.f, 0.6f, 0.3f, 1.f})};
    creator->planetMaterialList = {GalaxyTemplates::MaterialFor(GalaxyTemplates::Look::Gas, {0.3f, 0.6f, 0.9f, 1.f})};
    Object* tpl = scene->CreateTemplate("Uncharted Galaxy");
    tpl->AddComponent<GalaxyManager>()->IDName = "Uncharted";
    Object* light = scene->CreateObject("Galaxy Light", tpl);
    light->AddComponent<Light>();
    light->AddComponent<LookAtController>();
    auto* gm = scene->Instantiate(*tpl)->GetComponent<GalaxyManager>();
    creator->RandomCreator(gm, 5, 3, 500.f);
    // The list is emptied and filled again from the galaxy's children, so it matches the bodies
    // that are really in the tree.
    gm->ClearCOList();
    gm->SearchCOInChildren();
    return gm;
  }
  // Every orbit below the galaxy, by the name of the body it carries.
  static std::map<std::string, const EllipticSpinController*> Orbits(const Object& galaxy) {
    std::map<std::string, const EllipticSpinController*> orbits;
    // A local struct with a static function lets the walk call itself by name.
    struct Walk {
      static void Do(const Object& o, std::map<std::string, const EllipticSpinController*>& out) {
        // Relies on the body being the first child of the object that carries the orbit. Orbits
        // without children are passed over. Two bodies of one name would share a key, and the size
        // check in the test would then fail.
        if (auto* esc = o.GetComponent<EllipticSpinController>(); esc && !o.Children().empty())
          out[o.Children().front()->name] = esc;
        for (const auto& c : o.Children()) Do(*c, out);
      }
    };
    Walk::Do(galaxy, orbits);
    return orbits;
  }
};

TEST_F(KeepSystemTest, KeptSystemReadsBackWithTheSameBodiesAndOrbits) {
  GalaxyManager* gm = RandomGalaxy();
  ASSERT_GT(gm->celestialObjectList.size(), 4u);
  Frames(1);  // the bodies put their siblings on orbits
  const GalaxyTemplates::GalaxyDesign kept = GalaxyCatalog::DesignOf(*gm);
  ASSERT_EQ(kept.bodies.size(), gm->celestialObjectList.size());
  EXPECT_EQ(kept.idName, "Host");
  // Keep returns the path it wrote. The second call finds Host.json taken and moves on to "Host
  // 2".
  const std::string first = GalaxyCatalog::Keep(kept, dir.string());
  const std::string second = GalaxyCatalog::Keep(kept, dir.string());
  EXPECT_EQ(fs::path(first).filename(), "Host.json");
  EXPECT_EQ(fs::path(second).filename(), "Host 2.json") << "a second keep never overwrites the first";

  std::vector<std::string> problems;
  std::vector<GalaxyCatalog::Entry> back = GalaxyCatalog::LoadFolder(dir.string(), &problems);
  ASSERT_TRUE(problems.empty()) << problems.front();
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].design.bodies, kept.bodies);
  // The number goes into the system's name as well as the file name, so the two copies can be told
  // apart in a list.
  EXPECT_EQ(back[1].design.idName, "Host 2");

  // Built and copied into the scene, it forms the same tree on the same ellipses.
  Object* copy = scene->Instantiate(*GalaxyTemplates::Build(*scene, back[0].design));
  Frames(1);
  auto before = Orbits(*gm->GetObject());
  auto after = Orbits(*copy);
  // One fewer than the bodies, because the host orbits nothing.
  ASSERT_EQ(before.size(), kept.bodies.size() - 1);
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [name, orbit] : before) {
    SCOPED_TRACE(name);
    // This must come before after[name]: on a missing key the operator would insert a null
    // pointer, which the next checks would dereference.
    ASSERT_TRUE(after.count(name));
    const EllipticSpinController* again = after[name];
    EXPECT_EQ(again->GetObject()->Parent()->name, orbit->GetObject()->Parent()->name) << "same central body";
    EXPECT_FLOAT_EQ(again->GetMajorDiameter(), orbit->GetMajorDiameter());
    // The file holds the major diameter and the eccentricity, so the minor diameter is worked out
    // anew. The tolerance scales with the orbit: 0.05 for a major diameter of 5000.
    EXPECT_NEAR(again->GetMinorDiameter(), orbit->GetMinorDiameter(), orbit->GetMajorDiameter() * 1e-5f);
    EXPECT_FLOAT_EQ(again->GetRPM(), orbit->GetRPM());
    EXPECT_TRUE(
        glm::all(glm::epsilonEqual(again->GetObject()->LocalRotation(), orbit->GetObject()->LocalRotation(), 1e-5f)));
  }
  // The looks survive: the host is drawn as the same star.
  const auto* hostLook = gm->celestialObjectList[0]->body->GetComponent<Renderer>();
  const auto* hostAgain = copy->GetComponent<GalaxyManager>()->celestialObjectList[0]->body->GetComponent<Renderer>();
  EXPECT_EQ(hostAgain->material.name, hostLook->material.name);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(hostAgain->material.color, hostLook->material.color, 1e-5f)));
}

// Reading a shown galaxy back gives the design it was built from: every field of every body.
TEST_F(KeepSystemTest, DesignOfABuiltSystemIsTheDesignItCameFrom) {
  // Only eccentricity and colour get a small tolerance; the other numbers must come back exactly.
  // The index pairs the bodies, so their order has to survive as well.
  for (const GalaxyCatalog::Entry& shipped : GalaxyCatalog::LoadShipped()) {
    SCOPED_TRACE(shipped.design.idName);
    Object* galaxy = scene->Instantiate(*GalaxyTemplates::Build(*scene, shipped.design));
    Frames(1);
    const GalaxyTemplates::GalaxyDesign back = GalaxyCatalog::DesignOf(*galaxy->GetComponent<GalaxyManager>());
    ASSERT_EQ(back.bodies.size(), shipped.design.bodies.size());
    EXPECT_EQ(back.idName, shipped.design.bodies[0].name) << "a kept system is named after its host";
    for (std::size_t i = 0; i < back.bodies.size(); ++i) {
      const auto& a = shipped.design.bodies[i];
      const auto& b = back.bodies[i];
      SCOPED_TRACE(a.name);
      EXPECT_EQ(b.name, a.name);
      EXPECT_EQ(b.parent, a.parent);
      EXPECT_EQ(b.mass, a.mass);
      EXPECT_EQ(b.diameter, a.diameter);
      EXPECT_EQ(b.spinRpm, a.spinRpm);
      EXPECT_EQ(b.axialTilt, a.axialTilt);
      EXPECT_EQ(b.orbitMajor, a.orbitMajor);
      EXPECT_NEAR(b.eccentricity, a.eccentricity, 1e-6f);
      // For example, a design with a rate of -6 reads back as 6.
      EXPECT_EQ(b.orbitRpm, std::abs(a.orbitRpm)) << "a body drops the sign of its orbit rate when it is made";
      EXPECT_EQ(b.inclination, a.inclination);
      EXPECT_EQ(b.look, a.look);
      EXPECT_TRUE(glm::all(glm::epsilonEqual(b.color, a.color, 1e-5f)));
    }
    Scene::Destroy(galaxy);
    Frames(1);
  }
}

TEST_F(KeepSystemTest, UnwritableFolderLogsAndWritesNothing) {
  GalaxyManager* gm = RandomGalaxy();
  // A regular file stands where a parent folder is needed, so creating the folder fails whatever
  // rights the user running the test has.
  Put("blocker", "a file where the folder should be");
  EXPECT_EQ(GalaxyCatalog::Keep(GalaxyCatalog::DesignOf(*gm), (dir / "blocker" / "galaxies").string()), "");
  EXPECT_TRUE(DevLog::Contains("Cannot create folder"));
}

}  // namespace
}  // namespace sky

/*
 * Pins down the text format of a star system: what the parser accepts, the exact field path and
 * wording it uses to refuse, and that a written design reads back unchanged. Most tests start from
 * one good three-body document, change it, turn it into text and parse that. A result carries
 * either a design or an error that starts with the path of the offending field; notes about
 * ignored fields come along with a good design. The remaining tests cover limits on size, count
 * and nesting, and the example in the documentation.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/AssetReader.h"
#include "scene/GalaxyFile.h"

namespace sky {
namespace {

using nlohmann::json;
using Look = GalaxyTemplates::Look;

// A host, a planet and its moon: every kind of body the format has.
json GoodSystem() {
  // The tests edit bodies by index, so the order host 0, planet 1, moon 2 must stay. Some fields
  // are left out on purpose to show the defaults: the host's alpha, the moon's spin, tilt,
  // eccentricity and colour, and the "format" field.
  return json::parse(R"({
    "name": "Tiny",
    "bodies": [
      {"name": "Tiny Star", "mass": 3000, "diameter": 500, "spin": 0.5,
       "look": {"kind": "star", "color": [1, 0.9, 0.6]}},
      {"name": "Pebble", "parent": 0, "mass": 100, "diameter": 120, "spin": 4, "tilt": 20,
       "orbit": {"majorDiameter": 6000, "eccentricity": 0.1, "rpm": 2, "argumentOfPeriapsis": 10,
                 "ascendingNode": 20, "inclination": 5},
       "look": {"kind": "rocky", "color": [0.8, 0.6, 0.5, 0.9]}},
      {"name": "Grit", "parent": 1, "mass": 5, "diameter": 30,
       "orbit": {"majorDiameter": 600, "rpm": -6},
       "look": {"kind": "icy"}}
    ]
  })");
}

TEST(GalaxyFileTest, ReadsEveryFieldOfAGoodFile) {
  GalaxyFile::Result r = GalaxyFile::Parse(GoodSystem().dump());
  ASSERT_TRUE(r.design) << r.error;
  const auto& g = *r.design;
  EXPECT_EQ(g.idName, "Tiny");
  // The file gives no object name, so it is made from the system's name and " Galaxy".
  EXPECT_EQ(g.objectName, "Tiny Galaxy");
  ASSERT_EQ(g.bodies.size(), 3u);
  const auto& host = g.bodies[0];
  // -1 marks the host, the one body without a parent.
  EXPECT_EQ(host.parent, -1);
  EXPECT_EQ(host.look, Look::Star);
  EXPECT_EQ(host.color, Vec4(1.f, 0.9f, 0.6f, 1.f));  // alpha left out: opaque
  EXPECT_EQ(host.orbitMajor, 0.f);
  const auto& planet = g.bodies[1];
  EXPECT_EQ(planet.parent, 0);
  EXPECT_EQ(planet.mass, 100.f);
  EXPECT_EQ(planet.diameter, 120.f);
  EXPECT_EQ(planet.spinRpm, 4.f);
  EXPECT_EQ(planet.axialTilt, 20.f);
  EXPECT_EQ(planet.orbitMajor, 6000.f);
  EXPECT_EQ(planet.eccentricity, 0.1f);
  EXPECT_EQ(planet.orbitRpm, 2.f);
  // Three fields of the file share one vector: x is argumentOfPeriapsis 10, y is ascendingNode 20
  // and z is inclination 5.
  EXPECT_EQ(planet.inclination, Vec3(10.f, 20.f, 5.f));
  EXPECT_EQ(planet.color.w, 0.9f);
  const auto& moon = g.bodies[2];
  EXPECT_EQ(moon.parent, 1);
  // The parser keeps the sign of the rate.
  EXPECT_EQ(moon.orbitRpm, -6.f);
  EXPECT_EQ(moon.eccentricity, 0.f);
  // Compared with a default-made body and not with a number, so the check still holds if the
  // default changes.
  EXPECT_EQ(moon.spinRpm, GalaxyTemplates::BodyDesign{}.spinRpm);
  EXPECT_EQ(moon.look, Look::Icy);
  EXPECT_EQ(moon.color, Vec4(1.f));
  EXPECT_TRUE(r.notes.empty());
}

// Each case breaks one rule in a good document, so the error can only come from that edit.
// Expected texts include the field path, with the body's index, because that is what tells a
// player where to look.
TEST(GalaxyFileTest, RefusesEachBrokenRuleNamingTheField) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because none of the lambdas captures anything.
    void (*edit)(json&);
    const char* error;  // the start of the expected error
  };
  const Case cases[] = {
      {"no name", [](json& j) { j.erase("name"); }, "name: missing"},
      {"name a number", [](json& j) { j["name"] = 7; }, "name: must be a string"},
      {"empty name", [](json& j) { j["name"] = ""; }, "name: must not be empty"},
      {"no bodies", [](json& j) { j.erase("bodies"); }, "bodies: missing"},
      {"bodies an object", [](json& j) { j["bodies"] = json::object(); }, "bodies: must be an array"},
      {"no host", [](json& j) { j["bodies"] = json::array(); }, "bodies: must hold at least the host"},
      {"body not an object", [](json& j) { j["bodies"][1] = 3; }, "bodies[1]: must be an object"},
      {"body without a name", [](json& j) { j["bodies"][2].erase("name"); }, "bodies[2].name: missing"},
      {"zero mass", [](json& j) { j["bodies"][1]["mass"] = 0; }, "bodies[1].mass: must be in (0, 1e+12], got 0"},
      {"mass as text", [](json& j) { j["bodies"][1]["mass"] = "heavy"; }, "bodies[1].mass: must be a number"},
      {"mass beyond a float", [](json& j) { j["bodies"][1]["mass"] = 1e39; },
       "bodies[1].mass: must be in (0, 1e+12], got 1e+39"},
      // Rates and sizes a float can hold but an orbit step cannot turn into a finite position.
      {"orbit rate near a float's largest", [](json& j) { j["bodies"][1]["orbit"]["rpm"] = 3.4e38; },
       "bodies[1].orbit.rpm: must be in [-10000, 10000], got 3.4e+38"},
      {"spin rate", [](json& j) { j["bodies"][2]["spin"] = -2e4; }, "bodies[2].spin: must be in [-10000, 10000]"},
      {"huge orbit", [](json& j) { j["bodies"][2]["orbit"]["majorDiameter"] = 1e30; },
       "bodies[2].orbit.majorDiameter: must be in [0, 1e+09]"},
      {"huge sphere", [](json& j) { j["bodies"][0]["diameter"] = 1e20; }, "bodies[0].diameter: must be in (0, 1e+07]"},
      {"tilt", [](json& j) { j["bodies"][1]["tilt"] = 1e9; }, "bodies[1].tilt: must be in [-36000, 36000]"},
      {"inclination", [](json& j) { j["bodies"][1]["orbit"]["inclination"] = -1e30; },
       "bodies[1].orbit.inclination: must be in [-36000, 36000]"},
      {"no mass", [](json& j) { j["bodies"][0].erase("mass"); }, "bodies[0].mass: missing"},
      {"negative diameter", [](json& j) { j["bodies"][2]["diameter"] = -30; },
       "bodies[2].diameter: must be in (0, 1e+07], got -30"},
      {"eccentricity 1", [](json& j) { j["bodies"][1]["orbit"]["eccentricity"] = 1; },
       "bodies[1].orbit.eccentricity: must be in [0, 1)"},
      {"negative eccentricity", [](json& j) { j["bodies"][2]["orbit"]["eccentricity"] = -0.1; },
       "bodies[2].orbit.eccentricity: must be in [0, 1)"},
      {"negative orbit", [](json& j) { j["bodies"][1]["orbit"]["majorDiameter"] = -1; },
       "bodies[1].orbit.majorDiameter: must be in [0, 1e+09], got -1"},
      {"orbit without a size", [](json& j) { j["bodies"][1]["orbit"].erase("majorDiameter"); },
       "bodies[1].orbit.majorDiameter: missing"},
      {"orbit without a rate", [](json& j) { j["bodies"][2]["orbit"].erase("rpm"); }, "bodies[2].orbit.rpm: missing"},
      {"planet without an orbit", [](json& j) { j["bodies"][1].erase("orbit"); }, "bodies[1].orbit: missing"},
      {"orbit not an object", [](json& j) { j["bodies"][1]["orbit"] = json::array(); },
       "bodies[1].orbit: must be an object"},
      {"parent of itself", [](json& j) { j["bodies"][1]["parent"] = 1; },
       "bodies[1].parent: must name an earlier body"},
      {"parent cycle",
       [](json& j) {
         // Each body points at the other. The rule that a parent must be an earlier body already
         // refuses body 1, and since it makes every parent's index smaller than the child's, no
         // accepted file can hold a cycle.
         j["bodies"][1]["parent"] = 2;
         j["bodies"][2]["parent"] = 1;
       },
       "bodies[1].parent: must name an earlier body"},
      {"parent past the end", [](json& j) { j["bodies"][2]["parent"] = 9; },
       "bodies[2].parent: must name an earlier body"},
      {"second host", [](json& j) { j["bodies"][2]["parent"] = -1; }, "bodies[2].parent: must name an earlier body"},
      {"parent a fraction", [](json& j) { j["bodies"][2]["parent"] = 0.5; },
       "bodies[2].parent: must be a whole number"},
      {"host with a parent", [](json& j) { j["bodies"][0]["parent"] = 0; },
       "bodies[0].parent: the first body is the host"},
      {"moon without a parent", [](json& j) { j["bodies"][2].erase("parent"); }, "bodies[2].parent: missing"},
      {"unknown look", [](json& j) { j["bodies"][1]["look"]["kind"] = "lava"; }, "bodies[1].look.kind: must be one of"},
      {"look without a kind", [](json& j) { j["bodies"][1]["look"].erase("kind"); }, "bodies[1].look.kind: missing"},
      {"colour too bright", [](json& j) { j["bodies"][0]["look"]["color"][0] = 2; },
       "bodies[0].look.color[0]: must be in [0, 1]"},
      {"colour of two",
       [](json& j) {
         // A colour needs three or four numbers; two are refused as a whole, with no index in the
         // path.
         j["bodies"][0]["look"]["color"] = {1, 1};
       },
       "bodies[0].look.color: must hold 3 or 4"},
      {"colour of text", [](json& j) { j["bodies"][0]["look"]["color"][1] = "red"; },
       "bodies[0].look.color[1]: must be a number"},
      {"other format", [](json& j) { j["format"] = 2; }, "format: must be 1"},
      {"name too long", [](json& j) { j["bodies"][1]["name"] = std::string(GalaxyFile::kMaxNameChars + 1, 'x'); },
       "bodies[1].name: longer than"},
      {"not an object",
       [](json& j) {
         // Replaces the entire document, so there is no field to name and the path reads "(top)".
         j = json::array({1, 2});
       },
       "(top): must be an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case keeps one edit from leaking into the next.
    json j = GoodSystem();
    c.edit(j);
    GalaxyFile::Result r = GalaxyFile::Parse(j.dump());
    EXPECT_FALSE(r.design);
    // Only the start of the error is compared, so a table entry may stop before the "got" part.
    EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
  }
}

// A host and n - 1 bodies, each orbiting the one before.
json Chain(int n) {
  // Chain(n) nests n - 1 levels deep: in Chain(10) the last body, index 9, has nine parents above
  // it. nlohmann reads a braced list of pairs that start with a string as an object, which is why
  // no explicit object call is needed.
  json j = {{"name", "Chain"}, {"bodies", json::array()}};
  for (int i = 0; i < n; ++i) {
    json b = {{"name", "B" + std::to_string(i)}, {"mass", 1}, {"diameter", 1}};
    // The comma joins both assignments under the one if. Body 0 gets neither field, as a host must
    // have no parent.
    if (i > 0) b["parent"] = i - 1, b["orbit"] = {{"majorDiameter", 100}, {"rpm", 1}};
    j["bodies"].push_back(b);
  }
  return j;
}

TEST(GalaxyFileTest, RefusesTextThatIsNotAGoodJsonFileOfAtMostOneMebibyte) {
  struct Case {
    const char* what;
    std::string text;
    const char* error;
  };
  std::string big = GoodSystem().dump();
  // dump() ends with the closing brace, so inserting one place before the end adds a last member
  // and the JSON stays valid. With two mebibytes of spaces in it, only the size limit can refuse
  // this text.
  big.insert(big.size() - 1, ", \"padding\": \"" + std::string(2u << 20, ' ') + "\"");
  json many = GoodSystem();
  // Starts at 3, the bodies already there, and runs through 500, which adds 498 and makes 501. The
  // copies are moons of body 1, so they all sit at the same shallow depth and cannot trip the
  // limit on nesting.
  for (std::size_t i = many["bodies"].size(); i <= GalaxyFile::kMaxBodies; ++i)
    many["bodies"].push_back(many["bodies"][2]);
  // In the UTF-8 case, byte C3 opens a two-byte character but 28 is no continuation byte. In the
  // number case, 1e309 is correct JSON grammar but larger than a double's maximum of about
  // 1.8e308, so it gets a message of its own.
  const Case cases[] = {
      {"empty", "", "(file): not valid JSON"},
      {"cut short", GoodSystem().dump().substr(0, 40), "(file): not valid JSON"},
      {"bad UTF-8 in a name", "{\"name\": \"Bad \xC3\x28\", \"bodies\": []}", "(file): not valid JSON"},
      {"two megabytes", big, "(file): larger than the limit of 1048576 bytes"},
      {"501 bodies", many.dump(), "bodies: holds 501 bodies, at most 500"},
      {"a number past a double", R"({"name": "X", "bodies": [{"name": "S", "mass": 1e309, "diameter": 1}]})",
       "(file): a number is out of range, beyond a double"},
      {"nine levels of parents", Chain(10).dump(), "bodies[9].parent: orbits 9 levels of parents deep; at most 8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GalaxyFile::Result r = GalaxyFile::Parse(c.text);
    EXPECT_FALSE(r.design);
    // The text is cut to 200 characters to keep the output of a failure readable.
    EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error.substr(0, 200);
  }
  // With one body fewer the same document has exactly 500 and must pass, which shows the limit is
  // inclusive. Chain(9) does the same for depth: its last body has eight parents.
  many["bodies"].erase(many["bodies"].size() - 1);
  EXPECT_TRUE(GalaxyFile::Parse(many.dump()).design) << "500 bodies are allowed";
  EXPECT_TRUE(GalaxyFile::Parse(Chain(9).dump()).design) << "eight levels of parents are allowed";
}

TEST(GalaxyFileTest, IgnoresUnknownFieldsWithOneNoteEach) {
  json j = GoodSystem();
  j["author"] = "me";
  j["bodies"][1]["colour"] = "blue";
  j["bodies"][2]["orbit"]["period"] = 3;
  GalaxyFile::Result r = GalaxyFile::Parse(j.dump());
  ASSERT_TRUE(r.design) << r.error;
  // The extra fields must leave no trace in the design. "colour" on the planet, for one, is not
  // taken for the look's "color".
  EXPECT_EQ(*r.design, *GalaxyFile::Parse(GoodSystem().dump()).design);
  // The order is part of the check: notes on the bodies come first, in body order, and the one on
  // the top level follows, although dump() is given them as one document.
  EXPECT_EQ(r.notes, (std::vector<std::string>{"bodies[1].colour: unknown field, ignored",
                                               "bodies[2].orbit.period: unknown field, ignored",
                                               "author: unknown field, ignored"}));
}

TEST(GalaxyFileTest, WrittenDesignReadsBackEqualWithUtf8Names) {
  GalaxyTemplates::GalaxyDesign d = *GalaxyFile::Parse(GoodSystem().dump()).design;
  // Quotes and a backslash must be escaped on writing and restored on reading, while accents,
  // other scripts and an emoji must pass through unharmed.
  d.idName = "Ñandú \"Río\" 星系";
  // Not the idName plus " Galaxy", so the design reads back equal only if the writer stores this
  // name itself.
  d.objectName = "Back\\slash [Galaxy]";
  d.bodies[1].name = "Gaïa 🌍 [a b]";
  d.bodies[1].orbitRpm = 1.f / 3.f;  // no short decimal: the float itself must come back
  // Covers a negative, a very small and a nearly full-turn angle; each must return as the same
  // float.
  d.bodies[2].inclination = {-0.1f, 1e-7f, 359.99f};
  d.bodies[2].color = {0.123456789f, 0.f, 1.f, 0.5f};
  const std::string text = GalaxyFile::Write(d);
  GalaxyFile::Result r = GalaxyFile::Parse(text);
  ASSERT_TRUE(r.design) << r.error << "\n" << text;
  EXPECT_EQ(*r.design, d);
  EXPECT_TRUE(r.notes.empty());
  // Looks for the end of body 2's colour in the text. The first component is left out of the
  // search because its digits depend on how the float is printed.
  EXPECT_NE(text.find(", 0.0, 1.0, 0.5]"), std::string::npos) << "colours stay on one line:\n" << text;
  // Writing what was read gives the same text, so a file does not drift when it is loaded and
  // saved over and over.
  EXPECT_EQ(GalaxyFile::Write(*r.design), text);
}

// The example a player copies from the documentation is a good file as it stands.
TEST(GalaxyFileTest, TheDocumentedExampleReads) {
  std::string doc, error;
  // Reads at most one mebibyte, the same bound as for a system file.
  ASSERT_TRUE(AssetReader::ReadNow(AssetReader::Locate("galaxies/README.md"), 1u << 20, doc, error)) << error;
  // The first json block in the document is the one tested, so the full example has to stand ahead
  // of any fragment.
  const std::size_t start = doc.find("```json\n");
  ASSERT_NE(start, std::string::npos);
  // The opening mark, three backquotes, "json" and a newline, is 8 characters long. Searching from
  // start + 8 skips it, so the next three backquotes are the closing ones, and the same 8 comes
  // off the length below.
  const std::size_t end = doc.find("```", start + 8);
  ASSERT_NE(end, std::string::npos);
  GalaxyFile::Result r = GalaxyFile::Parse(doc.substr(start + 8, end - start - 8));
  ASSERT_TRUE(r.design) << r.error;
  EXPECT_TRUE(r.notes.empty());
  // A host, a planet and a moon of that planet are expected, so an example that loses its nesting
  // fails here even if it still parses.
  EXPECT_EQ(r.design->bodies.size(), 3u);
  EXPECT_EQ(r.design->bodies[2].parent, 1);
}

}  // namespace
}  // namespace sky

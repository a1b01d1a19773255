/*
 * Turns a JSON text into a star-system design and a design back into text. Parse builds a tree
 * from the text, then ReadGalaxy and ReadBody walk it through Fields, which finds values by key
 * and remembers each key asked for, so the keys left over end up as notes. The first wrong value
 * throws Refused with its path, which Parse catches, so a design comes back whole or not at all.
 * Bodies are read in file order because each one's parent and depth are checked against those
 * before it. Write uses the same keys and must stay in step with the readers.
 */
#include "scene/GalaxyFile.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>

#include <nlohmann/json.hpp>

#include "common/JsonError.h"
#include "platform/Utf8.h"

namespace sky {

namespace {

// Numbers are written as float, the type of the design's fields: a value read back is the very
// float that was written, and a hand-written 0.86 stays 0.86 in the file the game writes. They are
// read as double, so a number past a float (1e39) is refused by its field's range, with its path.
using Json =
    nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;
using ReadJson =
    nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t, std::uint64_t, double>;
using Look = GalaxyTemplates::Look;
using BodyDesign = GalaxyTemplates::BodyDesign;
using GalaxyDesign = GalaxyTemplates::GalaxyDesign;

struct Refused {
  std::string message;
};

std::string Index(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }
// At the top level the path is empty and the key stands alone; below it, "bodies[3]" and "orbit"
// give "bodies[3].orbit".
std::string Member(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }

[[noreturn]] void Refuse(const std::string& path, const std::string& what) { throw Refused{path + ": " + what}; }

std::string Shown(float v) {
  Json j = v;
  return j.dump();
}

// Prints the shortest digits that read back as the same double, so a value just past a bound, such
// as 1.0000001, does not show as 1 the way %g would print it.
std::string ShownDouble(double v) {
  ReadJson j = v;
  return j.dump();
}

std::string Bound(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// A closed range [lo, hi]; open at the low end when aboveLo, at the high end when belowHi.
struct Range {
  double lo, hi;
  bool aboveLo = false, belowHi = false;
  bool Holds(double v) const {
    return (aboveLo ? v > lo : v >= lo) && (belowHi ? v < hi : v <= hi);  // false for NaN
  }
  // The bracket shows which end is open: kMass reads as "(0, 1e+12]" and the range of the
  // eccentricity as "[0, 1)".
  std::string Text() const {
    return (aboveLo ? "(" : "[") + Bound(lo) + ", " + Bound(hi) + (belowHi ? ")" : "]");
  }
};
// Far beyond any system worth drawing, and small enough that sums and products of a few stay finite.
constexpr Range kMass{0.0, 1e12, true};
constexpr Range kSize{0.0, 1e7, true};
constexpr Range kOrbitSize{0.0, 1e9};
constexpr Range kRate{-1e4, 1e4};
constexpr Range kAngle{-36000.0, 36000.0};

// Reads one object's fields by name; what is left unread at the end is reported as ignored.
class Fields {
 public:
  // Keeps references to the node and the notes, so both must outlive this object. The node's type
  // is checked here, before any find. The message uses this->path because the parameter has been
  // moved from.
  Fields(const ReadJson& node, std::string path, std::vector<std::string>& notes)
      : node(node), path(std::move(path)), notes(notes) {
    if (!node.is_object())
      Refuse(this->path.empty() ? "(top)" : this->path, std::string("must be an object, not ") + node.type_name());
  }
  ~Fields() = default;

  // Marks the key as known even when it is absent. A key holding null is still found, so it is
  // refused by the type check that follows instead of counting as left out.
  const ReadJson* Find(const char* key) {
    seen[key] = true;
    auto it = node.find(key);
    return it == node.end() ? nullptr : &*it;
  }
  const ReadJson& Need(const char* key) {
    const ReadJson* j = Find(key);
    if (!j) Refuse(Member(path, key), "missing");
    return *j;
  }
  std::string Path(const char* key) const { return Member(path, key); }

  // Every number has a range that keeps the positions made from it finite.
  float Number(const ReadJson& j, const char* key, const Range& range) const {
    // Checked before get, whose own type error would slip past the catch of Refused in Parse.
    if (!j.is_number()) Refuse(Path(key), std::string("must be a number, not ") + j.type_name());
    const double v = j.get<double>();
    // The range is tested on the double, before the cast: 1e39 does not fit a float, but every
    // range here ends well below a float's limit.
    if (!range.Holds(v))
      Refuse(Path(key), "must be in " + range.Text() + ", got " + ShownDouble(v));
    return static_cast<float>(v);
  }
  float Number(const char* key, float fallback, const Range& range) {
    const ReadJson* j = Find(key);
    return j ? Number(*j, key, range) : fallback;
  }
  std::string Name(const char* key) {
    const ReadJson& j = Need(key);
    if (!j.is_string()) Refuse(Path(key), std::string("must be a string, not ") + j.type_name());
    std::string s = j.get<std::string>();
    if (s.empty()) Refuse(Path(key), "must not be empty");
    // The parser has checked the UTF-8 already; this also catches what a future parser might let through.
    if (!Utf8::IsValid(s)) Refuse(Path(key), "is not UTF-8");
    std::string cut = s;
    if (Utf8::CutToChars(cut, GalaxyFile::kMaxNameChars))
      Refuse(Path(key), "longer than " + std::to_string(GalaxyFile::kMaxNameChars) + " characters");
    return s;
  }
  // Call it after the last Find or Need, or fields still to be read are reported as unknown. It
  // covers this object's own keys; the nested orbit and look report theirs through their own
  // Fields.
  void ReportUnknown() const {
    for (auto it = node.begin(); it != node.end(); ++it)
      if (!seen.count(it.key())) notes.push_back(Member(path, it.key()) + ": unknown field, ignored");
  }

 private:
  const ReadJson& node;
  std::string path;
  std::vector<std::string>& notes;
  std::map<std::string, bool> seen;
};

// The match is exact and case counts, so "Star" is refused. The words must stay the same as those
// of LookName, or written files cannot be read back.
Look ReadLook(const std::string& path, const std::string& kind) {
  if (kind == "star") return Look::Star;
  if (kind == "rocky") return Look::Rocky;
  if (kind == "gas") return Look::Gas;
  if (kind == "icy") return Look::Icy;
  Refuse(path, "must be one of star, rocky, gas, icy; got \"" + kind + "\"");
}

Vec4 ReadColor(const ReadJson& j, const std::string& path) {
  if (!j.is_array()) Refuse(path, std::string("must be an array of 3 or 4 numbers, not ") + j.type_name());
  if (j.size() != 3 && j.size() != 4) Refuse(path, "must hold 3 or 4 numbers, holds " + std::to_string(j.size()));
  Vec4 c{1.f};
  for (std::size_t i = 0; i < j.size(); ++i) {
    const ReadJson& e = j[i];
    if (!e.is_number()) Refuse(Index(path, i), std::string("must be a number, not ") + e.type_name());
    const double v = e.get<double>();
    if (!(v >= 0.0 && v <= 1.0)) Refuse(Index(path, i), "must be in [0, 1], got " + ShownDouble(v));
    c[static_cast<int>(i)] = static_cast<float>(v);
  }
  return c;
}

// Reads body number index; depths must hold one entry for each body before it, and gains one for
// this body. Since a parent must be an earlier body, every chain of parents ends at the host and
// no loop can form.
BodyDesign ReadBody(const ReadJson& node, std::size_t index, std::vector<std::string>& notes,
                    std::vector<int>& depths) {
  Fields f(node, Index("bodies", index), notes);
  BodyDesign b;
  b.name = f.Name("name");
  if (const ReadJson* p = f.Find("parent")) {
    if (!p->is_number_integer()) Refuse(f.Path("parent"), std::string("must be a whole number, not ") + p->type_name());
    const std::int64_t parent = p->get<std::int64_t>();
    if (index == 0 && parent != -1)
      Refuse(f.Path("parent"), "the first body is the host and orbits nothing: must be -1 or left out");
    // Body 3, for example, may name 0, 1 or 2; its own index and later ones are refused.
    if (index > 0 && (parent < 0 || parent >= static_cast<std::int64_t>(index)))
      Refuse(f.Path("parent"),
             "must name an earlier body (0 to " + std::to_string(index - 1) + "), got " + std::to_string(parent));
    b.parent = static_cast<int>(parent);
  } else if (index > 0) {
    Refuse(f.Path("parent"), "missing");
  }
  // Each level of parents multiplies the work of placing a body (and of a scene dump).
  const int depth = index == 0 ? 0 : depths[static_cast<std::size_t>(b.parent)] + 1;
  // The host is at 0, a planet at 1, its moon at 2; a ninth level is refused.
  if (depth > GalaxyFile::kMaxParentLevels)
    Refuse(f.Path("parent"), "orbits " + std::to_string(depth) + " levels of parents deep; at most " +
                                 std::to_string(GalaxyFile::kMaxParentLevels) + " are allowed");
  depths.push_back(depth);
  b.mass = f.Number(f.Need("mass"), "mass", kMass);
  b.diameter = f.Number(f.Need("diameter"), "diameter", kSize);
  b.spinRpm = f.Number("spin", b.spinRpm, kRate);
  b.axialTilt = f.Number("tilt", b.axialTilt, kAngle);

  const ReadJson* orbit = f.Find("orbit");
  if (!orbit && index > 0) Refuse(f.Path("orbit"), "missing");
  if (orbit) {
    Fields o(*orbit, f.Path("orbit"), notes);
    // The host's orbit is optional and so is each field in it; any other body must give the size
    // and the rate.
    if (index > 0) {
      b.orbitMajor = o.Number(o.Need("majorDiameter"), "majorDiameter", kOrbitSize);
      b.orbitRpm = o.Number(o.Need("rpm"), "rpm", kRate);
    } else {
      b.orbitMajor = o.Number("majorDiameter", b.orbitMajor, kOrbitSize);
      b.orbitRpm = o.Number("rpm", b.orbitRpm, kRate);
    }
    b.eccentricity = o.Number("eccentricity", 0.f, {0.0, 1.0, false, true});
    // Just below 1 as a double may round up to 1 as a float.
    if (!(b.eccentricity < 1.f)) Refuse(o.Path("eccentricity"), "must be in [0, 1), got " + Shown(b.eccentricity));
    b.inclination.x = o.Number("argumentOfPeriapsis", 0.f, kAngle);
    b.inclination.y = o.Number("ascendingNode", 0.f, kAngle);
    b.inclination.z = o.Number("inclination", 0.f, kAngle);
    o.ReportUnknown();
  }

  if (const ReadJson* look = f.Find("look")) {
    Fields l(*look, f.Path("look"), notes);
    const ReadJson& kind = l.Need("kind");
    if (!kind.is_string()) Refuse(l.Path("kind"), std::string("must be a string, not ") + kind.type_name());
    b.look = ReadLook(l.Path("kind"), kind.get<std::string>());
    if (const ReadJson* color = l.Find("color")) b.color = ReadColor(*color, l.Path("color"));
    l.ReportUnknown();
  }
  f.ReportUnknown();
  return b;
}

GalaxyDesign ReadGalaxy(const ReadJson& doc, std::vector<std::string>& notes) {
  Fields f(doc, "", notes);
  // A text without a format is accepted as the current one.
  if (const ReadJson* format = f.Find("format")) {
    if (!format->is_number_integer() || format->get<std::int64_t>() != GalaxyFile::kFormat)
      Refuse("format", "must be " + std::to_string(GalaxyFile::kFormat) + ", the only format this game reads");
  }
  GalaxyDesign g;
  g.idName = f.Name("name");
  // Looked up first because Name refuses a missing key. Without one the name is used: "Sol" gives
  // "Sol Galaxy".
  if (f.Find("objectName")) {
    g.objectName = f.Name("objectName");
  } else {
    g.objectName = g.idName + " Galaxy";
  }
  const ReadJson& bodies = f.Need("bodies");
  // The type goes first because empty() and size() also answer for other values: a plain number
  // has size 1.
  if (!bodies.is_array()) Refuse("bodies", std::string("must be an array, not ") + bodies.type_name());
  if (bodies.empty()) Refuse("bodies", "must hold at least the host");
  if (bodies.size() > GalaxyFile::kMaxBodies)
    Refuse("bodies", "holds " + std::to_string(bodies.size()) + " bodies, at most " +
                         std::to_string(GalaxyFile::kMaxBodies) + " are allowed");
  std::vector<int> depths;
  for (std::size_t i = 0; i < bodies.size(); ++i) g.bodies.push_back(ReadBody(bodies[i], i, notes, depths));
  f.ReportUnknown();
  return g;
}

// Arrays of plain numbers (colours) on one line: [1.0, 0.86, 0.55, 1.0]. Text inside strings is
// copied as it stands.
std::string FlattenShortArrays(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      out += c;
      // The character after a backslash is copied along with it, so an escaped quote does not end
      // the string.
      if (c == '\\' && i + 1 < text.size())
        out += text[++i];
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') inString = true;
    const std::size_t close = c == '[' ? text.find(']', i) : std::string::npos;
    // Only an innermost array of numbers is joined: a bracket, brace or quote before the closing
    // bracket, as in the list of bodies, leaves the layout as it is.
    if (close == std::string::npos || text.find_first_of("[{\"", i + 1) < close) {
      out += c;
      continue;
    }
    out += '[';
    for (std::size_t k = i + 1; k < close; ++k) {
      // The dump's line breaks and indents go, and one space returns after each comma.
      if (text[k] == ' ' || text[k] == '\n') continue;
      out += text[k];
      if (text[k] == ',') out += ' ';
    }
    out += ']';
    i = close;
  }
  return out;
}

}  // namespace

const char* GalaxyFile::LookName(Look look) {
  switch (look) {
    case Look::Star: return "star";
    case Look::Rocky: return "rocky";
    case Look::Gas: return "gas";
    case Look::Icy: return "icy";
  }
  return "rocky";
}

GalaxyFile::Result GalaxyFile::Parse(std::string_view text) {
  Result r;
  if (text.size() > kMaxBytes) {
    r.error = "(file): larger than the limit of " + std::to_string(kMaxBytes) + " bytes";
    return r;
  }
  ReadJson doc;
  try {
    doc = ReadJson::parse(text.begin(), text.end());
  } catch (const nlohmann::json::out_of_range& e) {
    // This catch must stand before the one for the base class, which would take the error first.
    r.error = "(file): a number is out of range, beyond a double (" + JsonErrorReason(e) + ")";
    return r;
  } catch (const nlohmann::json::exception& e) {
    r.error = "(file): not valid JSON (" + JsonErrorReason(e) + ")";
    return r;
  }
  try {
    r.design = ReadGalaxy(doc, r.notes);
  } catch (const Refused& refused) {
    r.error = refused.message;
    // A refused text returns just its error: the notes gathered up to that point are dropped, and
    // design was never assigned.
    r.notes.clear();
  }
  return r;
}

std::string GalaxyFile::Write(const GalaxyDesign& design) {
  Json doc = Json::object();
  doc["format"] = kFormat;
  doc["name"] = design.idName;
  doc["objectName"] = design.objectName;
  Json bodies = Json::array();
  for (std::size_t i = 0; i < design.bodies.size(); ++i) {
    const BodyDesign& b = design.bodies[i];
    Json body = Json::object();
    body["name"] = b.name;
    // The host's -1 is left out, since ReadBody does not ask the first body for a parent.
    if (i > 0 || b.parent != -1) body["parent"] = b.parent;
    body["mass"] = b.mass;
    body["diameter"] = b.diameter;
    body["spin"] = b.spinRpm;
    body["tilt"] = b.axialTilt;
    const bool noOrbit = b.orbitMajor == 0.f && b.orbitRpm == 0.f && b.eccentricity == 0.f &&
                         b.inclination == Vec3(0.f);
    // The host's orbit is dropped when all its values are zero; other bodies always write theirs,
    // since ReadBody refuses them without one.
    if (i > 0 || !noOrbit) {
      body["orbit"] = Json{{"majorDiameter", b.orbitMajor},
                           {"eccentricity", b.eccentricity},
                           {"rpm", b.orbitRpm},
                           {"argumentOfPeriapsis", b.inclination.x},
                           {"ascendingNode", b.inclination.y},
                           {"inclination", b.inclination.z}};
    }
    body["look"] = Json{{"kind", LookName(b.look)},
                        {"color", Json::array({b.color.x, b.color.y, b.color.z, b.color.w})}};
    bodies.push_back(std::move(body));
  }
  doc["bodies"] = std::move(bodies);
  // Invalid UTF-8 in a name is written replaced rather than failing the whole file.
  return FlattenShortArrays(doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace)) + "\n";
}

}  // namespace sky

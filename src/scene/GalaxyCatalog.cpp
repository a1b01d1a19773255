/*
 * Turns star system files into design entries, and a live galaxy back into a design that can be
 * saved as such a file. Loading runs from a shipped index or a folder listing through one reader,
 * which collects its messages first and has them told afterwards. LoadAll puts the shipped systems
 * before the player's, and Resolve searches that joined list by name before it tries a path. In
 * the other direction, DesignOf yields the design that Keep takes and writes under the first free
 * file name. The folder cache outlives the calls and is replaced by each folder load.
 */
#include "scene/GalaxyCatalog.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "core/GalaxyManager.h"
#include "orbits/CelestialObject.h"
#include "platform/Application.h"
#include "platform/AssetReader.h"
#include "platform/DevLog.h"
#include "platform/Files.h"
#include "platform/Object.h"
#include "platform/RegularFile.h"
#include "platform/Utf8.h"
#include "platform/render/Renderer.h"
#include "scene/GalaxyFile.h"

namespace sky {

namespace {

using Design = GalaxyTemplates::GalaxyDesign;
using Look = GalaxyTemplates::Look;

// 64 * 1024 = 65536 bytes, the size limit handed to the reader for the index.
constexpr std::size_t kIndexMaxBytes = 64u << 10;

// Accepts both kinds of slash: "galaxies/Sol.json" gives "Sol.json", and a name without a slash
// comes back whole.
std::string Leaf(const std::string& location) {
  std::size_t slash = location.find_last_of("/\\");
  return slash == std::string::npos ? location : location.substr(slash + 1);
}

// The log gets every line; the list is optional and may be null.
void Report(std::vector<std::string>* problems, const std::string& line) {
  DevLog::Write(line);
  if (problems) problems->push_back(line);
}

// The cast to unsigned char matters: tolower is undefined for negative values, which bytes of
// UTF-8 letters can be where char is signed.
std::string Folded(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The look a material was made for (GalaxyTemplates::MaterialFor), with the colour it was given.
void LookOf(const Material& m, Look& look, Vec4& color) {
  // A material name that matches none of the three counts as Rocky.
  look = m.name == "Star" ? Look::Star : m.name == "Gas" ? Look::Gas : m.name == "Icy" ? Look::Icy : Look::Rocky;
  color = m.color;
  // Undoes the dimming, so keeping and reloading a star does not darken it each time: a drawn 0.68
  // gives 0.68 / 0.85 = 0.8 again. Alpha becomes 1.
  if (look == Look::Star) color = Vec4(Vec3(m.color) / 0.85f, 1.f);  // stars are drawn at 85 % of their colour
  for (int i = 0; i < 4; ++i) color[i] = std::clamp(std::isfinite(color[i]) ? color[i] : 1.f, 0.f, 1.f);
}

// Derives the eccentricity from the minor diameter if there is one, else from the focus offset.
// Major 1000 and minor 800 give a ratio of 0.8 and sqrt(1 - 0.64) = 0.6; with no minor diameter,
// an offset of 300 gives 300 / 500 = 0.6 too.
float Eccentricity(const CelestialObject& co) {
  const float major = std::abs(co.orbitalMajorDiameter);
  // Written as a negation so that NaN also ends here, as a circle.
  if (!(major > 0.f)) return 0.f;
  float e = 0.f;
  if (co.orbitalMinorDiameter > 0.f) {
    // Smaller over larger keeps the ratio at 1 or below, even when the minor diameter exceeds the
    // major.
    const float ratio = std::min(co.orbitalMinorDiameter, major) / std::max(co.orbitalMinorDiameter, major);
    e = std::sqrt(std::max(0.f, 1.f - ratio * ratio));
  } else if (co.orbitalMajorAxisFocusOffset > 0.f) {
    e = co.orbitalMajorAxisFocusOffset / (major * 0.5f);
  }
  if (!std::isfinite(e)) return 0.f;
  // The upper bound is the largest float below 1, because an ellipse's eccentricity never reaches
  // 1.
  return std::clamp(e, 0.f, std::nextafter(1.f, 0.f));
}

float Finite(float v) { return std::isfinite(v) ? v : 0.f; }

}  // namespace

// Empty when there is no data path; Keep checks for that before writing.
std::string GalaxyCatalog::PlayerFolder() {
  const std::string data = Application::PersistentDataPath();
  return data.empty() ? std::string() : Files::Join(data, "galaxies");
}

namespace {
// What reading one file gave: the entry, or the line that says why it was skipped, and the
// lines about fields it ignored.
struct FileResult {
  std::optional<GalaxyCatalog::Entry> entry;
  std::string skipped;
  std::vector<std::string> notes;
};

// Logs nothing itself, so that a cached result can be told again on a later load without reading
// the file.
FileResult ReadSystemFile(const std::string& location) {
  FileResult out;
  const std::string leaf = Leaf(location);
  std::string text, error;
  if (!AssetReader::ReadNow(location, GalaxyFile::kMaxBytes, text, error)) {
    out.skipped = "Star system file " + DevLog::Quoted(leaf) + " skipped: " + error;
    return out;
  }
  GalaxyFile::Result r = GalaxyFile::Parse(text);
  if (!r.design) {
    out.skipped = "Star system file " + DevLog::Quoted(leaf) + " skipped: " + r.error;
    return out;
  }
  for (const std::string& note : r.notes) out.notes.push_back("Star system file " + DevLog::Quoted(leaf) + ": " + note);
  out.entry = GalaxyCatalog::Entry{std::move(*r.design), location, false};
  return out;
}

// Takes the result by value because it moves the entry out. The skip line reaches the caller's
// list, while notes about ignored fields go to the log only.
std::optional<GalaxyCatalog::Entry> Told(FileResult r, std::vector<std::string>* problems) {
  if (!r.skipped.empty()) Report(problems, r.skipped);
  for (const std::string& note : r.notes) DevLog::Write(note);
  return std::move(r.entry);
}

// The player's files as last read, by path: F5 reads again only those whose size or time changed.
struct Cached {
  Files::FileInfo info;
  FileResult result;
};
std::map<std::string, Cached>& FolderCache() {
  static std::map<std::string, Cached> cache;
  return cache;
}
}  // namespace

std::optional<GalaxyCatalog::Entry> GalaxyCatalog::LoadFile(const std::string& location,
                                                            std::vector<std::string>* problems) {
  return Told(ReadSystemFile(location), problems);
}

std::vector<GalaxyCatalog::Entry> GalaxyCatalog::LoadShipped(std::vector<std::string>* problems) {
  std::vector<Entry> entries;
  const std::string index = AssetReader::Locate("galaxies/index.txt");
  std::string text, error;
  if (!AssetReader::ReadNow(index, kIndexMaxBytes, text, error)) {
    Report(problems, "Shipped star systems not listed: " + DevLog::Quoted(index) + " " + error);
    return entries;
  }
  for (std::string name : Files::SplitLines(text)) {
    // On a blank line the search finds nothing and the whole string is erased; the next line then
    // computes npos + 1 = 0, which is harmless on an empty string.
    name.erase(0, name.find_first_not_of(" \t"));
    name.erase(name.find_last_not_of(" \t") + 1);
    if (name.empty() || name[0] == '#') continue;
    // The index names files of its own folder only.
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name.starts_with(".")) {
      Report(problems, "Shipped star system " + DevLog::Quoted(name) + " skipped: not a file name of the galaxies folder");
      continue;
    }
    if (auto e = LoadFile(AssetReader::Locate("galaxies/" + name), problems)) {
      e->shipped = true;
      entries.push_back(std::move(*e));
    }
  }
  return entries;
}

std::vector<GalaxyCatalog::Entry> GalaxyCatalog::LoadFolder(const std::string& folder,
                                                            std::vector<std::string>* problems) {
  std::vector<Entry> entries;
  const Files::Listing listing = Files::ListFiles(folder, ".json", kMaxPlayerFiles);
  constexpr std::size_t kNamedOddFiles = 10;  // a folder of thousands of FIFOs gets a count, not a line each
  for (std::size_t i = 0; i < listing.notRegular.size() && i < kNamedOddFiles; ++i)
    Report(problems, "Star system file " + DevLog::Quoted(listing.notRegular[i]) + " skipped: not a regular file");
  if (listing.notRegular.size() > kNamedOddFiles)
    Report(problems, std::to_string(listing.notRegular.size() - kNamedOddFiles) +
                         " more star system files skipped: not regular files");
  if (listing.leftOut > 0)
    Report(problems, "Star systems: " + std::to_string(listing.leftOut) + " files of " + DevLog::Quoted(folder) +
                         " left out; at most " + std::to_string(kMaxPlayerFiles) + " are read");
  // Collects only the files listed this time. Replacing the cache with it afterwards drops files
  // that have gone, and also those of any other folder loaded before.
  std::map<std::string, Cached> seen;
  std::map<std::string, Cached>& cache = FolderCache();
  for (const Files::FileInfo& info : listing.files) {
    const std::string path = Files::Join(folder, info.name);
    auto hit = cache.find(path);
    // An unchanged file's result is moved out of the old cache, which is not looked at again for
    // that path and is replaced after the loop.
    Cached c = hit != cache.end() && hit->second.info == info ? std::move(hit->second)
                                                              : Cached{info, ReadSystemFile(path)};
    // Passes a copy of the result, as the original still has to go into the cache. A file that
    // failed is cached as well, so its skip line is reported on every load.
    if (auto e = Told(c.result, problems)) entries.push_back(std::move(*e));
    seen.emplace(path, std::move(c));
  }
  cache = std::move(seen);
  // Name order reads the same whatever the case; the file name settles equal names.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    // Without folding, "Beta" would sort before "alpha", since capitals have lower byte values.
    // Names equal but for case fall back to byte order, and identical ones keep the listing's
    // order.
    const std::string fa = Folded(a.design.idName), fb = Folded(b.design.idName);
    if (fa != fb) return fa < fb;
    return a.design.idName < b.design.idName;
  });
  return entries;
}

std::vector<GalaxyCatalog::Entry> GalaxyCatalog::LoadAll(std::vector<std::string>* problems) {
  std::vector<Entry> entries = LoadShipped(problems);
  std::vector<Entry> own = LoadFolder(PlayerFolder(), problems);
  entries.insert(entries.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
  return entries;
}

// An exact name wins over one that differs in case, and either wins over a file path. Among equals
// the first in LoadAll's order is taken, so a shipped system comes before a player's.
std::optional<GalaxyCatalog::Entry> GalaxyCatalog::Resolve(const std::string& nameOrFile, std::string& error) {
  std::vector<Entry> entries = LoadAll();
  for (Entry& e : entries)
    if (e.design.idName == nameOrFile) return std::move(e);
  for (Entry& e : entries)
    if (Folded(e.design.idName) == Folded(nameOrFile)) return std::move(e);
  if (Files::Exists(nameOrFile)) {
    std::vector<std::string> problems;
    if (auto e = LoadFile(nameOrFile, &problems)) return e;
    error = problems.empty() ? "cannot be read" : problems.front();
    return std::nullopt;
  }
  std::string names;
  for (const Entry& e : entries) names += (names.empty() ? "" : ", ") + e.design.idName;
  error = "no star system named '" + nameOrFile + "' and no such file (systems: " + names + ")";
  return std::nullopt;
}

GalaxyTemplates::GalaxyDesign GalaxyCatalog::DesignOf(const GalaxyManager& galaxy) {
  Design d;
  const auto& list = galaxy.celestialObjectList;
  // Empty refs take no number, in step with the loop below that skips them: [A, empty, B] numbers
  // A 0 and B 1, their places in the design's bodies.
  std::map<const CelestialObject*, int> indexOf;
  for (const auto& ref : list)
    if (ref) indexOf.emplace(ref.Get(), static_cast<int>(indexOf.size()));
  // The `siblings` of an object are read as the bodies that orbit it. If several objects list the
  // same one, the first in list order becomes its parent.
  std::map<const CelestialObject*, int> parentOf;
  for (const auto& ref : list) {
    if (!ref) continue;
    for (const auto& sibling : ref->siblings)
      if (sibling && indexOf.count(sibling.Get()) && !parentOf.count(sibling.Get()))
        parentOf[sibling.Get()] = indexOf[ref.Get()];
  }
  for (const auto& ref : list) {
    if (!ref) continue;
    const CelestialObject& co = *ref;
    GalaxyTemplates::BodyDesign b;
    b.name = co.GetNameID();
    const int self = static_cast<int>(d.bodies.size());
    auto p = parentOf.find(&co);
    // A parent must stand earlier in the list than its child. Body 2 with a parent at 5, or with
    // none, is hung on body 0 instead; body 0 itself has no parent.
    b.parent = self == 0 ? -1 : (p != parentOf.end() && p->second < self ? p->second : 0);
    // Zero, negative and NaN values all fail the comparison and become 1.
    b.mass = co.mass > 0.f ? co.mass : 1.f;
    b.diameter = co.diameter > 0.f ? co.diameter : 1.f;
    b.spinRpm = Finite(co.selfSpinPeriod);
    b.axialTilt = Finite(co.rotationalOffset.z);
    // The first body is the root, so its orbit fields keep their defaults.
    if (self > 0) {
      b.orbitMajor = std::abs(Finite(co.orbitalMajorDiameter));
      b.eccentricity = Eccentricity(co);
      b.orbitRpm = Finite(co.orbitalPeriod);
      b.inclination = {Finite(co.orbitalInclination.x), Finite(co.orbitalInclination.y),
                       Finite(co.orbitalInclination.z)};
    }
    if (co.body) {
      if (const auto* r = co.body->GetComponent<Renderer>()) LookOf(r->material, b.look, b.color);
    }
    d.bodies.push_back(std::move(b));
  }
  d.idName = d.bodies.empty() ? galaxy.IDName : d.bodies.front().name;
  d.objectName = d.idName + " Galaxy";
  return d;
}

// Makes a file name from any body name, byte by byte, so UTF-8 letters pass through: "A/B: C"
// becomes "A_B_ C". The dots and blanks are trimmed after the cut, as cutting can expose new ones
// at the end. A name with nothing left, such as "...", becomes "System".
std::string GalaxyCatalog::FileStem(const std::string& name) {
  std::string stem;
  for (unsigned char c : name) {
    const bool refused = c < 0x20 || c == 0x7f ||
                         std::string_view("<>:\"/\\|?*").find(static_cast<char>(c)) != std::string_view::npos;
    stem += refused ? '_' : static_cast<char>(c);
  }
  Utf8::MakeValid(stem);
  Utf8::CutToBytes(stem, 120);
  // Leading dots hide a file; trailing dots and blanks are dropped by some file systems.
  while (!stem.empty() && (stem.front() == '.' || stem.front() == ' ')) stem.erase(0, 1);
  while (!stem.empty() && (stem.back() == '.' || stem.back() == ' ')) stem.pop_back();
  return stem.empty() ? "System" : stem;
}

// Returns the path written, or an empty string on failure. The design is taken by value because
// its names may be changed below.
std::string GalaxyCatalog::Keep(Design design, const std::string& folder) {
  if (design.bodies.empty()) {
    DevLog::Write("Keep System: the galaxy has no bodies; nothing was written");
    return {};
  }
  if (folder.empty()) {
    DevLog::Write("Keep System: there is no data folder to keep it in");
    return {};
  }
  if (!Files::CreateDirectories(folder)) return {};
  const std::string stem = FileStem(design.bodies.front().name);
  const std::string host = design.bodies.front().name;
  // Declared outside the callback, which returns a view into `text`; a local string there would be
  // gone before its bytes were written.
  std::string text, error;
  // Created only where no file is: two games keeping the same host at once each get a name.
  std::string path = RegularFile::CreateFirstFree(
      [&](int n) { return Files::Join(folder, RegularFile::Numbered(stem, " ", n, ".json")); },
      [&](int n) -> std::string_view {
        // The start screen tells two keeps of one host apart as the file names do.
        if (n > 1) {
          // For host "Sol" at n = 2 the system is named "Sol 2", while the body keeps the name
          // "Sol". The text is then written afresh, so its name matches the number being tried.
          design.idName = host + " " + std::to_string(n);
          design.objectName = design.idName + " Galaxy";
        }
        text = GalaxyFile::Write(design);
        return text;
      },
      error);
  if (path.empty()) DevLog::Write("Keep System: " + DevLog::Quoted(stem) + " not written in " + DevLog::Quoted(folder) + ": " + error);
  return path;
}

}  // namespace sky

#pragma once
#include <optional>
#include <string>
#include <vector>

#include "scene/GalaxyTemplates.h"

namespace sky {

class GalaxyManager;

// The star systems the start screen offers: the shipped designs (data/galaxies/, in the order of
// its index.txt) and then every valid file of the player's own folder, in name order. A file that
// cannot be read or fails its checks is left out with one line saying which file, which field
// and what is wrong; it never keeps the others from loading.
class GalaxyCatalog {
 public:
  struct Entry {
    GalaxyTemplates::GalaxyDesign design;
    std::string file;  // where it was read from
    bool shipped = false;
  };

  static constexpr std::size_t kMaxPlayerFiles = 1000;  // of the player's folder, in name order

  // `problems` gets one line per file that was left out or had fields ignored (also written to
  // the developer log). The player's folder is read again file by file only where a file's size
  // or time changed since the last reading.
  static std::vector<Entry> LoadAll(std::vector<std::string>* problems = nullptr);
  static std::vector<Entry> LoadShipped(std::vector<std::string>* problems = nullptr);
  static std::vector<Entry> LoadFolder(const std::string& folder, std::vector<std::string>* problems = nullptr);
  // One file by path (or asset location).
  static std::optional<Entry> LoadFile(const std::string& location, std::vector<std::string>* problems = nullptr);
  // <persistent data>/galaxies
  static std::string PlayerFolder();

  // A system by its name (shipped first, then the player's) or by a file path.
  static std::optional<Entry> Resolve(const std::string& nameOrFile, std::string& error);

  // The design of a galaxy in the scene, read from its bodies: names, sizes, spins, orbits, looks.
  static GalaxyTemplates::GalaxyDesign DesignOf(const GalaxyManager& galaxy);
  // Writes the design into `folder` as "<host name>.json", adding " 2", " 3", ... rather than
  // overwriting (the system's name takes the same number); returns the path written, or an empty
  // string (after a log line) on failure.
  static std::string Keep(GalaxyTemplates::GalaxyDesign design, const std::string& folder);
  // A file name made from a body name: characters that file systems refuse become '_'.
  static std::string FileStem(const std::string& name);

 private:
  GalaxyCatalog() = delete;
};

}  // namespace sky

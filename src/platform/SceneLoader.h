#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sky {

class Scene;
class Tracked;

// Builds scene objects from a scene file: the same JSON the scene dump writes, written by hand
// with only what differs from the defaults. See data/scenes/README.md for the format.
//
// Everything a file makes gets its creation step once the whole file is built, in file order, so
// every field and reference is in place by then; references are set after the whole file is read,
// so they may point forwards. A fault stops the load with one message that names where it is
// ("objects[3].components[1].fields.keySeparation: must be a number, got \"x\"") and takes out
// what the file had made so far.
class SceneLoader {
 public:
  // Code that composes a part of the scene the file does not hold (yet): {"build": "Name"}.
  // Returns what it misses ("needs \"Universe\"") or an empty string when built.
  using Builder = std::function<std::string(Scene&)>;
  // Turns {"generate": "Name", ...settings} into the JSON value that stands in its place (a
  // material's fields, a texture's asset name). Throws JsonFieldReader::Failed-style errors by
  // returning false with `error` set.
  using Generator = std::function<bool(const nlohmann::json& settings, nlohmann::json& out, std::string& error)>;
  // Makes a named asset (a picture) from {"generate": "Name", "name": ..., ...settings}; the field
  // then holds the asset's name, and the scene dump lists the call in its "assets" so that a dump
  // loaded again paints it before any object refers to it. nullptr with `error` empty: no asset
  // (the field reads null); with `error` set: the fault.
  using AssetGenerator = std::function<Tracked*(const nlohmann::json& settings, std::string& error)>;

  struct Options {
    std::map<std::string, Builder, std::less<>> builders;
  };

  static void RegisterGenerator(std::string_view name, Generator generator);
  static void RegisterAssetGenerator(std::string_view name, AssetGenerator generator);

  // True on success; otherwise `error` holds the one message and the scene holds nothing the
  // file made.
  static bool Load(Scene& scene, const nlohmann::json& file, const Options& options, std::string& error);
  // Reads the file first (at most 4 MiB, JSON with its line and column on a parse error).
  static bool LoadFile(Scene& scene, const std::string& path, const Options& options, std::string& error);
  static bool ReadFile(const std::string& path, nlohmann::json& out, std::string& error);

  // The caption a key gives its button: "Space", "Enter", "Esc", "Tab", "+", "PgUp", "F5", "C".
  static std::string KeyCaption(std::string_view keyName);

 private:
  SceneLoader() = delete;
};

}  // namespace sky

#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace sky {

// Stored preferences: floats by key, from "prefs.json" in the persistent data folder.
// Set changes the store in memory; Save writes it back, for settings the player picks in the game.
class Prefs {
 public:
  static constexpr std::size_t kMaxBytes = 64u << 10;
  static constexpr std::size_t kMaxDepth = 16;

  static float GetFloat(std::string_view key, float defaultValue);
  static bool HasKey(std::string_view key);
  static void SetFloat(std::string_view key, float value);
  static void DeleteAll();
  // Writes the store to the file it was read from; false (with a log line) when it cannot.
  static bool Save();
  // Reads the file again (a missing file is an empty store; a malformed, larger than kMaxBytes or
  // deeper than kMaxDepth one is logged and read as empty).
  static void Load(const std::string& path);
  static std::string DefaultPath();

 private:
  Prefs() = delete;
};

}  // namespace sky

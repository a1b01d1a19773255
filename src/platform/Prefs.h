#pragma once
#include <string>
#include <string_view>

namespace sky {

// Stored preferences: floats by key, from "prefs.json" in the persistent data folder.
// The game only reads them; Set serves tests and tools.
class Prefs {
 public:
  static float GetFloat(std::string_view key, float defaultValue);
  static bool HasKey(std::string_view key);
  static void SetFloat(std::string_view key, float value);
  static void DeleteAll();
  // Reads the file again (a missing file is an empty store; a malformed one is logged).
  static void Load(const std::string& path);
  static std::string DefaultPath();

 private:
  Prefs() = delete;
};

}  // namespace sky

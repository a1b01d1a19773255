#include "platform/Prefs.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/Application.h"
#include "platform/DevLog.h"
#include "platform/Files.h"
#include "platform/JsonDepth.h"
#include "platform/RegularFile.h"
#include "platform/Utf8Path.h"

namespace sky {

namespace {
struct Store {
  bool loaded = false;
  std::string path;
  std::map<std::string, float, std::less<>> values;
};
Store& S() {
  static Store s;
  return s;
}
void EnsureLoaded() {
  if (!S().loaded) Prefs::Load(Prefs::DefaultPath());
}
}  // namespace

std::string Prefs::DefaultPath() {
  const std::string folder = Application::PersistentDataPath();
  return folder.empty() ? std::string() : Files::Join(folder, "prefs.json");
}

void Prefs::Load(const std::string& path) {
  Store& s = S();
  s.loaded = true;
  s.path = path;
  s.values.clear();
  if (path.empty()) return;
  std::string text, error;
  if (!RegularFile::Read(path, kMaxBytes, text, error)) {
    // A first run has no file yet: that is an empty store, not a fault.
    if (error != "not found") DevLog::Write("Preferences file " + DevLog::Quoted(path) + " " + error + "; using defaults");
    return;
  }
  if (JsonDepth::Deepest(text) > kMaxDepth) {
    DevLog::Write("Preferences file " + DevLog::Quoted(path) + " nests deeper than " + std::to_string(kMaxDepth) +
                  " levels; using defaults");
    return;
  }
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    DevLog::Write("Preferences file " + DevLog::Quoted(path) + " is not a JSON object; using defaults");
    return;
  }
  for (auto& [key, value] : doc.items()) {
    if (value.is_number()) {
      // Checked as a double: a value past float's range would turn into infinity.
      const double d = value.get<double>();
      if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        DevLog::Write("Preference " + DevLog::Quoted(key) + " is " + value.dump() + ", not a finite float; its default is used");
        continue;
      }
      s.values[key] = static_cast<float>(d);
    } else {
      DevLog::Write("Preference " + DevLog::Quoted(key) + " is not a number; ignored");
    }
  }
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
  EnsureLoaded();
  auto it = S().values.find(key);
  return it == S().values.end() ? defaultValue : it->second;
}

bool Prefs::HasKey(std::string_view key) {
  EnsureLoaded();
  return S().values.find(key) != S().values.end();
}

void Prefs::SetFloat(std::string_view key, float value) {
  EnsureLoaded();
  if (!std::isfinite(value)) {
    DevLog::Write("Preference '" + std::string(key) + "' not stored: not a finite number");
    return;
  }
  S().values[std::string(key)] = value;
}

bool Prefs::Save() {
  EnsureLoaded();
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : S().values) doc[key] = value;
  const std::string& path = S().path;
  if (path.empty()) {
    DevLog::Write("Preferences not saved: there is no data folder to keep them in");
    return false;
  }
  // The data folder may not exist yet on a first run.
  const std::string folder = Utf8Path::Parent(path);
  if (!folder.empty()) Files::CreateDirectories(folder);
  // Written whole beside the old file and then renamed over it: a full disk, a kill or a second
  // game reading at that moment sees the old preferences or the new, never half of either.
  std::string error;
  if (!RegularFile::Replace(path, doc.dump(2) + "\n", error)) {
    DevLog::Write("Preferences not saved to " + DevLog::Quoted(path) + ": " + error);
    return false;
  }
  return true;
}

void Prefs::DeleteAll() {
  S().loaded = true;
  S().values.clear();
}

}  // namespace sky

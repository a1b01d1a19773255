#include "platform/Prefs.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/Application.h"
#include "platform/DevLog.h"
#include "platform/Files.h"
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

std::string Prefs::DefaultPath() { return Files::Join(Application::PersistentDataPath(), "prefs.json"); }

void Prefs::Load(const std::string& path) {
  Store& s = S();
  s.loaded = true;
  s.path = path;
  s.values.clear();
  if (!Files::Exists(path)) return;
  std::string text;
  if (!Files::ReadAllText(path, text)) return;
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    DevLog::Write("Preferences file '" + path + "' is not a JSON object; using defaults");
    return;
  }
  for (auto& [key, value] : doc.items()) {
    if (value.is_number()) {
      // Checked as a double: a value past float's range would turn into infinity.
      const double d = value.get<double>();
      if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        DevLog::Write("Preference '" + key + "' is " + value.dump() + ", not a finite float; its default is used");
        continue;
      }
      s.values[key] = static_cast<float>(d);
    } else {
      DevLog::Write("Preference '" + key + "' is not a number; ignored");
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
  // The data folder may not exist yet on a first run.
  const std::string folder = Utf8Path::Parent(path);
  if (!folder.empty() && !Files::Exists(folder)) Files::CreateDirectories(folder);
  if (path.empty() || !Files::WriteText(path, doc.dump(2) + "\n")) {
    DevLog::Write("Preferences not saved to '" + path + "'");
    return false;
  }
  return true;
}

void Prefs::DeleteAll() {
  S().loaded = true;
  S().values.clear();
}

}  // namespace sky

#include "scene/SceneSettings.h"

#include <nlohmann/json.hpp>

#include "platform/DevLog.h"
#include "platform/Files.h"

namespace sky {

SceneSettings SceneSettings::FromJsonText(const std::string& text, const std::string& origin) {
  SceneSettings s;
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    DevLog::Write("Scene settings '" + origin + "' are not a JSON object; using the built-in values");
    return s;
  }
  auto take = [&](const nlohmann::json& from, const char* key, std::string& into) {
    auto it = from.find(key);
    if (it == from.end()) return;
    if (it->is_string()) {
      into = it->get<std::string>();
    } else {
      DevLog::Write(std::string("Scene setting '") + key + "' is not a string; using the built-in value");
    }
  };
  take(doc, "title", s.title);
  if (auto links = doc.find("links"); links != doc.end() && links->is_object()) {
    take(*links, "store", s.storeLink);
    take(*links, "website", s.websiteLink);
  }
  take(doc, "shareChooserTitle", s.shareChooserTitle);
  take(doc, "shareSubject", s.shareSubject);
  take(doc, "aboutTitle", s.aboutTitle);
  take(doc, "aboutButton", s.aboutButton);
  take(doc, "aboutText", s.aboutText);
  take(doc, "chaosTitle", s.chaosTitle);
  take(doc, "chaosButton", s.chaosButton);
  return s;
}

SceneSettings SceneSettings::Load(const std::string& location) {
  // A file:// asset folder is still a local file; other URLs keep the built-in values, since
  // the scene is composed before any request could answer.
  std::string path = location.rfind("file://", 0) == 0 ? location.substr(7) : location;
  std::string text;
  if (!Files::Exists(path) || !Files::ReadAllText(path, text)) {
    DevLog::Write("Scene settings '" + path + "' not found; using the built-in values");
    return {};
  }
  return FromJsonText(text, path);
}

}  // namespace sky

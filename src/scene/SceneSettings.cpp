/*
 * Turns the text of a JSON settings file into a SceneSettings, entry by entry, so that one bad
 * entry costs only its own value. Load fetches the text under a size cap and hands it to
 * FromJsonText, which starts from the built-in values and overwrites those the document gives as
 * strings. Neither reports failure to the caller: problems go to the log, and the result is
 * complete either way.
 */
#include "scene/SceneSettings.h"

#include <nlohmann/json.hpp>

#include "common/JsonError.h"
#include "platform/AssetReader.h"
#include "platform/DevLog.h"

namespace sky {

SceneSettings SceneSettings::FromJsonText(const std::string& text, const std::string& origin) {
  SceneSettings s;
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number past a double's range
    DevLog::Write("Scene settings '" + origin + "' are not valid JSON (" + JsonErrorReason(e) +
                  "); using the built-in values");
    return s;
  }
  if (!doc.is_object()) {
    DevLog::Write("Scene settings '" + origin + "' are not a JSON object but " + doc.type_name() +
                  "; using the built-in values");
    return s;
  }
  // Copies one entry if it is a string. An absent key keeps the default silently, another type
  // keeps it with a log line, and an empty string counts as a value and replaces the default.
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
  // The two links sit one level down. If "links" is not an object, both keep their defaults while
  // the entries after it are still read.
  if (auto links = doc.find("links"); links != doc.end()) {
    if (links->is_object()) {
      take(*links, "store", s.storeLink);
      take(*links, "website", s.websiteLink);
    } else {
      DevLog::Write(std::string("Scene setting 'links' is ") + links->type_name() +
                    ", not an object of links; using the built-in links");
    }
  }
  take(doc, "shareChooserTitle", s.shareChooserTitle);
  take(doc, "shareSubject", s.shareSubject);
  take(doc, "shareStoreLabel", s.shareStoreLabel);
  take(doc, "shareStoreLink", s.shareStoreLink);
  take(doc, "shareChannelLabel", s.shareChannelLabel);
  take(doc, "shareChannelLink", s.shareChannelLink);
  take(doc, "aboutTitle", s.aboutTitle);
  take(doc, "aboutButton", s.aboutButton);
  take(doc, "aboutText", s.aboutText);
  take(doc, "chaosTitle", s.chaosTitle);
  take(doc, "chaosButton", s.chaosButton);
  return s;
}

SceneSettings SceneSettings::Load(const std::string& location) {
  std::string text, error;
  if (!AssetReader::ReadNow(location, AssetReader::kSettingsMaxBytes, text, error)) {
    DevLog::Write("Scene settings '" + location + "' " + (error == "not found" ? "not found" : "not read: " + error) +
                  "; using the built-in values");
    return {};
  }
  return FromJsonText(text, location);
}

}  // namespace sky

/*
 * Turns JSON text into a catalogue, value by value, so that one bad value costs only itself or its
 * entry. Load reads the text and hands it to FromJsonText, which parses it, takes the top-level
 * values and calls Entries once for each kind of ad. The small readers test a value's type before
 * converting it, since only the parse itself is inside a try block.
 */
#include "scene/AdCatalogue.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "common/JsonError.h"
#include "platform/AssetReader.h"
#include "platform/DevLog.h"
#include "platform/Utf8.h"

namespace sky {

namespace {
using Json = nlohmann::json;

// Writes to out only once all six digits have been read, so a failed parse leaves the caller's
// default colour whole.
bool ParseColor(const std::string& s, Vec4& out) {
  if (s.size() != 7 || s[0] != '#') return false;
  float c[3];
  for (int i = 0; i < 3; ++i) {
    int v = 0;
    for (int k = 0; k < 2; ++k) {
      char ch = s[static_cast<std::size_t>(1 + 2 * i + k)];
      int d = ch >= '0' && ch <= '9'   ? ch - '0'
              : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
              : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                       : -1;
      if (d < 0) return false;
      // For "#1a2b3c" the first pair gives 1 * 16 + 10 = 26, which becomes 26 / 255, about 0.102.
      v = v * 16 + d;
    }
    c[i] = static_cast<float>(v) / 255.f;
  }
  out = {c[0], c[1], c[2], 1.f};
  return true;
}

// A missing key gives an empty string without a log line, so optional texts can be left out; the
// caller decides whether empty is acceptable.
std::string Text(const Json& from, const char* key, const std::string& where) {
  auto it = from.find(key);
  if (it == from.end()) return {};
  if (!it->is_string()) {
    DevLog::Write("House ad " + where + ": '" + key + "' is not a string; left empty");
    return {};
  }
  std::string s = it->get<std::string>();
  Utf8::MakeValid(s);
  Utf8::CutToBytes(s, AdCatalogue::kMaxTextBytes);
  return s;
}

void Color(const Json& from, const char* key, const std::string& where, Vec4& into) {
  auto it = from.find(key);
  if (it == from.end()) return;
  if (!it->is_string() || !ParseColor(it->get<std::string>(), into))
    DevLog::Write("House ad " + where + ": '" + key + "' is not a colour like \"#1a2b3c\"; using the default");
}

// Both limits are included: 1 and 600 are taken, while 0.5 or 601 leaves the default in place,
// which the message then prints.
void Seconds(const Json& doc, const char* key, float& into) {
  auto it = doc.find(key);
  if (it == doc.end()) return;
  // Bounded, so no picture stays for ever and no timer spins every frame.
  if (it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() >= 1.0 && it->get<double>() <= 600.0) {
    into = static_cast<float>(it->get<double>());
  } else {
    DevLog::Write(std::string("House ads: '") + key + "' must be a number of seconds from 1 to 600; using " +
                  std::to_string(static_cast<int>(into)));
  }
}

std::vector<AdCatalogue::Entry> Entries(const Json& doc, const char* kind, const SceneSettings& settings) {
  std::vector<AdCatalogue::Entry> out;
  auto list = doc.find(kind);
  if (list == doc.end()) return out;
  if (!list->is_array()) {
    DevLog::Write(std::string("House ads: '") + kind + "' is not a list; no " + kind);
    return out;
  }
  std::size_t index = 0;
  for (const Json& e : *list) {
    // The index advances for skipped elements too, so the number logged is the element's
    // zero-based place in the list.
    const std::string where = std::string(kind) + " " + std::to_string(index++);
    // Counts the entries kept, so an untitled one takes no place; the message needs a further
    // element after the sixteenth kept.
    if (out.size() == AdCatalogue::kMaxEntries) {
      DevLog::Write("House ads: more than " + std::to_string(AdCatalogue::kMaxEntries) + " " + kind +
                    "; the rest are left out");
      break;
    }
    if (!e.is_object()) {
      DevLog::Write("House ad " + where + " is not an object; left out");
      continue;
    }
    AdCatalogue::Entry entry;
    entry.title = Text(e, "title", where);
    if (entry.title.empty()) {
      DevLog::Write("House ad " + where + " has no title; left out");
      continue;
    }
    entry.line = Text(e, "line", where);
    entry.action = Text(e, "action", where);
    const std::string link = Text(e, "link", where);
    // Only the exact words are replaced; other text, empty included, is kept as the link itself.
    entry.link = link == "store" ? settings.storeLink : link == "website" ? settings.websiteLink : link;
    Color(e, "top", where, entry.top);
    Color(e, "bottom", where, entry.bottom);
    Color(e, "accent", where, entry.accent);
    Color(e, "planet", where, entry.planet);
    out.push_back(std::move(entry));
  }
  return out;
}
}  // namespace

AdCatalogue AdCatalogue::FromJsonText(const std::string& text, const std::string& origin,
                                      const SceneSettings& settings) {
  AdCatalogue c;
  Json doc;
  try {
    doc = Json::parse(text);
  } catch (const Json::exception& e) {  // a syntax error, or a number past what a double holds
    DevLog::Write("House ads '" + origin + "' are not valid JSON (" + JsonErrorReason(e) + "); no house ads");
    // Still holds the default times and three empty lists.
    return c;
  }
  if (!doc.is_object()) {
    DevLog::Write("House ads '" + origin + "' are not a JSON object; no house ads");
    return c;
  }
  c.storePrefix = Text(doc, "storePrefix", "catalogue");
  Seconds(doc, "bannerSeconds", c.bannerSeconds);
  Seconds(doc, "rewardedSeconds", c.rewardedSeconds);
  c.banners = Entries(doc, "banners", settings);
  c.interstitials = Entries(doc, "interstitials", settings);
  c.rewarded = Entries(doc, "rewarded", settings);
  return c;
}

AdCatalogue AdCatalogue::Load(const std::string& location, const SceneSettings& settings) {
  std::string text, error;
  if (!AssetReader::ReadNow(location, AssetReader::kSettingsMaxBytes, text, error)) {
    // The error text only chooses the wording; either way the result is an empty catalogue.
    DevLog::Write("House ads '" + location + "' " + (error == "not found" ? "not found" : "not read: " + error) +
                  "; no house ads");
    return {};
  }
  return FromJsonText(text, location, settings);
}

}  // namespace sky

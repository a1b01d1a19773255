#include "scene/SceneGenerators.h"

#include <nlohmann/json.hpp>

#include "platform/SceneDump.h"
#include "platform/SceneLoader.h"
#include "scene/GalaxyTemplates.h"

namespace sky {

namespace {

using nlohmann::json;

bool Color(const json& settings, Vec4& out, std::string& error) {
  auto it = settings.find("color");
  if (it == settings.end()) {
    error = "color: missing";
    return false;
  }
  if (!it->is_array() || it->size() != 4) {
    error = "color: must be a list of 4 numbers, got " + it->dump();
    return false;
  }
  for (int i = 0; i < 4; ++i) {
    if (!(*it)[i].is_number()) {
      error = "color[" + std::to_string(i) + "]: must be a number, got " + (*it)[i].dump();
      return false;
    }
    out[i] = (*it)[i].get<float>();
  }
  return true;
}

bool BodyMaterial(const json& settings, json& out, std::string& error) {
  for (const auto& [key, value] : settings.items()) {
    if (key != "generate" && key != "look" && key != "color") {
      error = key + ": unknown setting of BodyMaterial";
      return false;
    }
  }
  static const std::pair<const char*, GalaxyTemplates::Look> looks[] = {{"Star", GalaxyTemplates::Look::Star},
                                                                        {"Rocky", GalaxyTemplates::Look::Rocky},
                                                                        {"Gas", GalaxyTemplates::Look::Gas},
                                                                        {"Icy", GalaxyTemplates::Look::Icy}};
  auto look = settings.find("look");
  const GalaxyTemplates::Look* chosen = nullptr;
  if (look != settings.end() && look->is_string())
    for (const auto& [name, value] : looks)
      if (*look == name) chosen = &value;
  if (!chosen) {
    error = "look: must be \"Star\", \"Rocky\", \"Gas\" or \"Icy\", got " +
            (look == settings.end() ? std::string("nothing") : look->dump());
    return false;
  }
  Vec4 color;
  if (!Color(settings, color, error)) return false;
  Material m = GalaxyTemplates::MaterialFor(*chosen, color);
  out = SceneDump::FieldsToJson([&m](FieldVisitor& v) { m.Fields(v); });
  return true;
}

}  // namespace

void SceneGenerators::RegisterAll() { SceneLoader::RegisterGenerator("BodyMaterial", BodyMaterial); }

}  // namespace sky

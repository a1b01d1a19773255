#include "platform/Component.h"

#include <map>

#include "platform/DevLog.h"
#include "platform/Object.h"
#include "platform/Scene.h"

namespace sky {

namespace {
// Made on first use: registrations run during static initialisation, in no set order.
std::map<std::string, ComponentTypes::Type, std::less<>>& TypeTable() {
  static std::map<std::string, ComponentTypes::Type, std::less<>> table;
  return table;
}
}  // namespace

bool ComponentTypes::Register(std::string_view name, Make make, Moments moments) {
  TypeTable().try_emplace(std::string(name), Type{std::string(name), make, moments});
  return true;
}

const ComponentTypes::Type* ComponentTypes::Find(std::string_view name) {
  auto& table = TypeTable();
  auto it = table.find(name);
  return it == table.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentTypes::Names() {
  std::vector<std::string> names;
  for (const auto& [name, type] : TypeTable()) names.push_back(name);
  return names;
}

std::uint16_t Component::SceneNumber(Scene* s) {
  if (!s) return 0;
  // Never destroyed: components of scenes held in statics may ask after it would be.
  static std::vector<Scene*>& table = *new std::vector<Scene*>{nullptr};
  for (std::size_t i = 1; i < table.size(); ++i)
    if (table[i] == s) return static_cast<std::uint16_t>(i);
  std::size_t at = 1;
  while (at < table.size() && Scene::Alive(table[at])) ++at;
  if (at == table.size()) {
    if (at > 0xFFFF) {
      DevLog::Write("more scenes at once than components can number: a component sees no scene");
      return 0;
    }
    table.push_back(s);
    sceneTable = table.data();
  } else {
    table[at] = s;
  }
  return static_cast<std::uint16_t>(at);
}

Component::Component(const Component& other) : Tracked(other), enabled(other.enabled), moments(other.moments) {}

Component::~Component() = default;

void Component::SetEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  if (live) ActiveAndEnabledChanged();
}

void Component::StopAllRoutines() {
  if (Scene* s = GetScene()) s->KillRoutinesOf(*this);
}

}  // namespace sky

#include "platform/Component.h"

#include <map>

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

#include "platform/SceneBindings.h"

#include <unordered_map>

#include "platform/Component.h"

namespace sky {

namespace {
struct Entry {
  std::uint32_t generation = 0;
  nlohmann::json bindings;
};
// By handle slot: a slot taken over by a newer thing has another generation, so a stale entry
// is never read as the newcomer's.
std::unordered_map<std::uint32_t, Entry>& Table() {
  static std::unordered_map<std::uint32_t, Entry> table;
  return table;
}
}  // namespace

void SceneBindings::Record(const Component& component, const std::string& hook, const nlohmann::json& calls) {
  const Handle h = component.GetHandle();
  Entry& e = Table()[h.index];
  if (e.generation != h.generation) e = {h.generation, nlohmann::json::object()};
  e.bindings[hook] = calls;
}

const nlohmann::json* SceneBindings::Of(const Component& component) {
  const Handle h = component.GetHandle();
  auto& table = Table();
  auto it = table.find(h.index);
  if (it == table.end()) return nullptr;
  if (it->second.generation != h.generation) {
    table.erase(it);
    return nullptr;
  }
  return &it->second.bindings;
}

}  // namespace sky

#include "platform/SceneAssets.h"

#include <string>
#include <unordered_map>

#include "platform/Tracked.h"

namespace sky {

namespace {
struct Entry {
  Handle asset;
  nlohmann::json call;
  std::uint64_t order = 0;
};
// By handle slot, as bindings are: a slot taken over by a newer thing has another generation,
// so a replaced picture never reads as made by its predecessor's call.
struct Table {
  std::unordered_map<std::uint32_t, Entry> bySlot;
  std::unordered_map<std::string, Handle> byName;
  std::uint64_t made = 0;
};
Table& T() {
  static Table table;
  return table;
}
const Entry* Live(const Tracked& asset) {
  const Handle h = asset.GetHandle();
  auto it = T().bySlot.find(h.index);
  return it != T().bySlot.end() && it->second.asset == h ? &it->second : nullptr;
}
}  // namespace

void SceneAssets::Record(const Tracked& asset, const nlohmann::json& call) {
  const Handle h = asset.GetHandle();
  T().bySlot[h.index] = {h, call, ++T().made};
  T().byName[asset.AssetName()] = h;
}

const nlohmann::json* SceneAssets::CallOf(const Tracked& asset) {
  const Entry* e = Live(asset);
  return e ? &e->call : nullptr;
}

Tracked* SceneAssets::Made(std::string_view name, const nlohmann::json& call) {
  auto it = T().byName.find(std::string(name));
  if (it == T().byName.end()) return nullptr;
  Tracked* asset = Tracked::Resolve(it->second);
  if (!asset || asset->AssetName() != name) return nullptr;
  const Entry* e = Live(*asset);
  return e && e->call == call ? asset : nullptr;
}

std::uint64_t SceneAssets::Order(const Tracked& asset) {
  const Entry* e = Live(asset);
  return e ? e->order : 0;
}

}  // namespace sky

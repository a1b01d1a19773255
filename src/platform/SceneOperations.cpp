#include "platform/SceneOperations.h"

#include <map>
#include <utility>

namespace sky {

namespace {
using Key = std::pair<std::string, std::string>;
// Made on first use: registrations run during static initialisation, in no set order.
std::map<Key, SceneOperations::Operation>& Table() {
  static std::map<Key, SceneOperations::Operation> table;
  return table;
}
}  // namespace

bool SceneOperations::Register(std::string_view type, std::string_view name, Operation operation) {
  Table().insert_or_assign(Key{std::string(type), std::string(name)}, std::move(operation));
  return true;
}

const SceneOperations::Operation* SceneOperations::Find(std::string_view type, std::string_view name) {
  auto& table = Table();
  auto it = table.find(Key{std::string(type), std::string(name)});
  return it == table.end() ? nullptr : &it->second;
}

}  // namespace sky

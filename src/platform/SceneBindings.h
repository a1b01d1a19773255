#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace sky {

class Component;

// The bindings a scene file gave each component ({"onClick": [{"target", "type", "operation",
// "argument"}]}), kept so the scene dump writes them back and a dump loaded again is bound again.
// Listeners added by code are not data and are not kept here.
class SceneBindings {
 public:
  static void Record(const Component& component, const std::string& hook, const nlohmann::json& calls);
  // The component's bindings, or nullptr when the file gave it none (or it is gone).
  static const nlohmann::json* Of(const Component& component);

 private:
  SceneBindings() = delete;
};

}  // namespace sky

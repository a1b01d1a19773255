#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace sky {

class Scene;
class Object;
class FieldVisitor;

// The scene tree with every component's fields as JSON: {"frame", "timeScale", "objects": [...]}.
// References print as the path of the object they point into, assets by name, empty ones as null.
class SceneDump {
 public:
  static nlohmann::json ToJson(const Scene& scene);
  static nlohmann::json ObjectToJson(const Object& object);
  // Anything with a Fields(FieldVisitor&) list (a record such as a material), as the dump writes it.
  static nlohmann::json FieldsToJson(const std::function<void(FieldVisitor&)>& fields);
  // The dump as the file holds it; false (logged, naming `label`) when it cannot be made.
  static bool ToText(const Scene& scene, std::string& text, const std::string& label);
  static bool WriteFile(const Scene& scene, const std::string& path);

 private:
  SceneDump() = delete;
};

}  // namespace sky

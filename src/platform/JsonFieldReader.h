#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/FieldVisitor.h"

namespace sky {

class Object;

// Sets a component's fields from the JSON object a scene file gives for them. Fields the object
// leaves out keep their defaults; a field of the wrong kind, or a name the component does not
// have, is an error that names its path ("objects[3].components[1].fields.keySeparation").
// References are only noted here: they are set once the whole file is built.
class JsonFieldReader final : public FieldVisitor {
 public:
  struct PendingRef {
    RefBase* ref = nullptr;
    RefKind kind;
    std::string target;  // object path ("./" from the holder's object), or an asset name
    Object* holder = nullptr;
    std::string path;  // where the file gives it, for errors
  };
  struct Failed {
    std::string message;  // "path: reason"
  };

  // Throws Failed on the first fault.
  JsonFieldReader(const nlohmann::json& fields, std::string path, std::vector<PendingRef>& refs,
                  Object* holder = nullptr);
  // Reports names that no visit asked for; call after Fields().
  void Finish();

  void Visit(std::string_view n, bool& v) override;
  void Visit(std::string_view n, int& v) override;
  void Visit(std::string_view n, float& v) override;
  void Visit(std::string_view n, double& v) override;
  void Visit(std::string_view n, std::string& v) override;
  void Visit(std::string_view n, Vec2& v) override;
  void Visit(std::string_view n, Vec3& v) override;
  void Visit(std::string_view n, Vec4& v) override;
  void Visit(std::string_view n, Quat& v) override;
  void Visit(std::string_view n, RefBase& ref, RefKind kind) override;
  void BeginList(std::string_view n) override;
  std::size_t ListLength(std::size_t current) override;
  void EndList() override;
  void BeginRecord(std::string_view n) override;
  void EndRecord() override;

  [[noreturn]] static void Fail(const std::string& path, const std::string& what);
  static std::string Shown(const nlohmann::json& value);  // a value as an error quotes it

 private:
  struct Level {
    const nlohmann::json* node = nullptr;  // nullptr: the file leaves this record or list out
    std::string path;
    std::size_t next = 0;  // lists: the item visited next
    std::vector<std::string> seen;
  };
  // The value for `name` in the current level, or nullptr when the file leaves it out.
  const nlohmann::json* Take(std::string_view name, std::string& path);
  double Number(const nlohmann::json& j, const std::string& path) const;
  template <int N>
  void Floats(std::string_view name, float* out);
  void CheckUnknown(const Level& level) const;

  std::vector<Level> levels;
  std::vector<PendingRef>& refs;
  Object* holder;
};

}  // namespace sky

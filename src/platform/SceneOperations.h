#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sky {

// What a call bound in a scene file receives: the argument written beside the binding, or else
// the value the hook passed (a slider's value, a swipe's vector).
struct OperationArgument {
  enum class Kind { None, Number, Flag, Text, Vector };
  Kind kind = Kind::None;
  double number = 0.0;
  bool flag = false;
  std::string text;
  Vec2 vector{0.f};
};

// The public operations of components that buttons, sliders and hooks may call, by component
// type and operation name. Each component's file registers its own with SKY_OPERATIONS.
class SceneOperations {
 public:
  using Call = std::function<void(Component&, const OperationArgument&)>;
  struct Operation {
    Call call;
    OperationArgument::Kind wants = OperationArgument::Kind::None;  // the argument it needs
  };
  static bool Register(std::string_view type, std::string_view name, Operation operation);
  static const Operation* Find(std::string_view type, std::string_view name);

 private:
  SceneOperations() = delete;
};

// Typed registration for one component class: member functions taking nothing, a float, an
// int, a bool or a string, or a function of the component and the argument.
template <class T>
class OperationTable {
 public:
  using Kind = OperationArgument::Kind;
  void Add(std::string_view name, void (T::*fn)()) {
    Put(name, Kind::None, [fn](T& t, const OperationArgument&) { (t.*fn)(); });
  }
  void Add(std::string_view name, void (T::*fn)(float)) {
    Put(name, Kind::Number, [fn](T& t, const OperationArgument& a) { (t.*fn)(static_cast<float>(a.number)); });
  }
  void Add(std::string_view name, void (T::*fn)(int)) {
    Put(name, Kind::Number, [fn](T& t, const OperationArgument& a) { (t.*fn)(static_cast<int>(a.number)); });
  }
  void Add(std::string_view name, void (T::*fn)(bool)) {
    Put(name, Kind::Flag, [fn](T& t, const OperationArgument& a) { (t.*fn)(a.flag); });
  }
  void Add(std::string_view name, Kind wants, std::function<void(T&, const OperationArgument&)> fn) {
    Put(name, wants, std::move(fn));
  }

 private:
  void Put(std::string_view name, Kind wants, std::function<void(T&, const OperationArgument&)> fn) {
    SceneOperations::Register(
        T::StaticTypeName(), name,
        {[fn = std::move(fn)](Component& c, const OperationArgument& a) { fn(static_cast<T&>(c), a); }, wants});
  }
};

// Registers T's scene operations before main() runs; the block that follows fills `ops`:
//   SKY_OPERATIONS(UniverseManager) { ops.Add("Quit", &UniverseManager::Quit); }
#define SKY_OPERATIONS(T)                                                                                     \
  static void SkyOperationsOf##T(::sky::OperationTable<T>& ops);                                              \
  [[maybe_unused]] static const bool skyOperationsAdded##T = [] {                                             \
    ::sky::OperationTable<T> table;                                                                           \
    SkyOperationsOf##T(table);                                                                                \
    return true;                                                                                              \
  }();                                                                                                        \
  static void SkyOperationsOf##T(::sky::OperationTable<T>& ops)

}  // namespace sky

#pragma once
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Hook.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sky {

// One list of fields per component serves template copies (remapping Refs), the scene dump and
// anything else that walks a component's state. Components call v("name", field) per field.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  virtual void Visit(std::string_view, bool&) {}
  virtual void Visit(std::string_view, int&) {}
  virtual void Visit(std::string_view, float&) {}
  virtual void Visit(std::string_view, double&) {}
  virtual void Visit(std::string_view, std::string&) {}
  virtual void Visit(std::string_view, Vec2&) {}
  virtual void Visit(std::string_view, Vec3&) {}
  virtual void Visit(std::string_view, Vec4&) {}
  virtual void Visit(std::string_view, Quat&) {}
  virtual void Visit(std::string_view, RefBase&) {}
  // A Ref with the test for what it may point at, for visitors that set Refs from paths.
  struct RefKind {
    bool (*accepts)(const Tracked*) = nullptr;
  };
  virtual void Visit(std::string_view name, RefBase& ref, RefKind) { Visit(name, ref); }
  // Event hooks, by name, for visitors that bind listeners (scene files); others skip them.
  virtual void Visit(std::string_view, Hook<>&) {}
  virtual void Visit(std::string_view, Hook<float>&) {}
  virtual void Visit(std::string_view, Hook<Vec2>&) {}
  // Lists and nested records (a struct with its own Fields) are bracketed.
  virtual void BeginList(std::string_view) {}
  // How many items the list opened last is to hold (a reader sizes it before the items).
  virtual std::size_t ListLength(std::size_t current) { return current; }
  virtual void EndList() {}
  virtual void BeginRecord(std::string_view) {}
  virtual void EndRecord() {}

  template <class T>
  void operator()(std::string_view name, T& value) {
    if constexpr (std::is_enum_v<T>) {
      int asInt = static_cast<int>(value);
      Visit(name, asInt);
      value = static_cast<T>(asInt);
    } else if constexpr (std::is_base_of_v<RefBase, T>) {
      Visit(name, static_cast<RefBase&>(value), RefKind{&AcceptsTarget<typename T::Target>});
    } else if constexpr (requires(T & t, FieldVisitor & v) { t.Fields(v); }) {
      BeginRecord(name);
      value.Fields(*this);
      EndRecord();
    } else if constexpr (std::is_same_v<T, unsigned> || std::is_same_v<T, long> || std::is_same_v<T, std::size_t>) {
      int asInt = static_cast<int>(value);
      Visit(name, asInt);
      value = static_cast<T>(asInt);
    } else {
      Visit(name, value);
    }
  }

  template <class T>
  void operator()(std::string_view name, std::vector<T>& list) {
    BeginList(name);
    if constexpr (std::is_default_constructible_v<T>) {
      const std::size_t length = ListLength(list.size());
      if (length != list.size()) list.resize(length);
    }
    if constexpr (std::is_same_v<T, bool>) {
      for (std::size_t i = 0; i < list.size(); ++i) {
        bool b = list[i];
        Visit("", b);
        list[i] = b;
      }
    } else {
      for (T& item : list) (*this)("", item);
    }
    EndList();
  }

 private:
  template <class U>
  static bool AcceptsTarget(const Tracked* t) {
    return dynamic_cast<const U*>(t) != nullptr;
  }
};

}  // namespace sky

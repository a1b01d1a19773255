#pragma once
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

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
  // Lists and nested records (a struct with its own Fields) are bracketed.
  virtual void BeginList(std::string_view) {}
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
      Visit(name, static_cast<RefBase&>(value));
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
};

}  // namespace sky

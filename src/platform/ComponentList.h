#pragma once
#include <cstdint>
#include <vector>

namespace sky {

// A process-wide list of the live (awake) components of one class, so systems can walk them
// without searching the scene tree. A component joins when it comes into being and leaves when
// it is destroyed; copies (template clones) start outside the list.
template <class T>
class ComponentList {
 public:
  class Slot {
   public:
    Slot() = default;
    Slot(const Slot&) {}
    Slot& operator=(const Slot&) { return *this; }
    bool Listed() const { return index >= 0; }
    // The place in All(), for records kept beside the list in the same order; -1 when not listed.
    std::int32_t Index() const { return index; }

   private:
    friend class ComponentList;
    std::int32_t index = -1;
  };

  static void Add(T* item, Slot& slot) {
    if (slot.index >= 0) return;
    auto& items = Items();
    slot.index = static_cast<std::int32_t>(items.size());
    items.push_back(item);
  }
  // Swap-and-pop: the order of the list is not meaningful.
  static void Remove(T* item, Slot& slot) {
    if (slot.index < 0) return;
    auto& items = Items();
    std::size_t i = static_cast<std::size_t>(slot.index);
    if (i < items.size() && items[i] == item) {
      items[i] = items.back();
      items[i]->SlotOf().index = static_cast<std::int32_t>(i);
      items.pop_back();
      // After a large retire the list gives its room back; the slack keeps this rare.
      if (items.capacity() > 256 && items.size() * 4 < items.capacity()) items.shrink_to_fit();
    }
    slot.index = -1;
  }
  static const std::vector<T*>& All() { return Items(); }

 private:
  static std::vector<T*>& Items() {
    static std::vector<T*> items;
    return items;
  }
};

}  // namespace sky

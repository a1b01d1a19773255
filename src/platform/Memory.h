#pragma once
#include <cstddef>
#include <vector>

namespace sky {

// The process heap as the operating system sees it.
class Memory {
 public:
  // Hands free heap pages back to the system (after a large retire), where the C library can;
  // elsewhere it does nothing.
  static void ReturnFreePages();

  // Gives back a buffer's room when it has far more than its elements need, so a buffer kept
  // between frames follows a large drop without reallocating on every small swing.
  template <class T>
  static void ShrinkIfSparse(std::vector<T>& v) {
    constexpr std::size_t kSlack = 1024;
    if (v.capacity() > 4 * v.size() + kSlack) v.shrink_to_fit();
  }

 private:
  Memory() = delete;
};

}  // namespace sky

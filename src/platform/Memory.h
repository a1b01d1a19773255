#pragma once
#include <cstddef>

namespace sky {

// The process heap as the operating system sees it.
class Memory {
 public:
  // Hands free heap pages back to the system (after a large retire), where the C library can;
  // elsewhere it does nothing.
  static void ReturnFreePages();

 private:
  Memory() = delete;
};

}  // namespace sky

#include "platform/Memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace sky {

void Memory::ReturnFreePages() {
#if defined(__GLIBC__)
  // glibc keeps freed pages in its arenas until told otherwise; other C libraries (bionic,
  // the Windows CRT) give large blocks back on their own.
  malloc_trim(0);
#endif
}

}  // namespace sky

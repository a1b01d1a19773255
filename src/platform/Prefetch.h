#pragma once

namespace sky {

// Asks the cache for the line holding `p`, without waiting and without ever faulting, so a pass
// over scattered records can overlap its misses. A no-op where the compiler has no such hint.
inline void Prefetch(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(p);
#else
  (void)p;
#endif
}

}  // namespace sky

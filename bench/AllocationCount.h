#pragma once
#include <cstddef>

// Heap allocations made through operator new since start-up (every benchmark of this program).
std::size_t BenchAllocationCount();

// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// Counts the heap allocations of this whole program, Qt's included: calls of the global
// operator new, and calls of malloc, calloc and realloc from any library (operator new itself
// takes its memory from malloc, so `mallocs()` includes `news()`).
namespace alloc_counter {
std::uint64_t news();
std::uint64_t mallocs();
}  // namespace alloc_counter

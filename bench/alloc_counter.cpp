// SPDX-License-Identifier: MIT
#include "alloc_counter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

// glibc's own allocator, under the names glibc gives it.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {
// glibc's allocator entry points, called directly so that the malloc family defined below does not
// call itself.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);
}
// NOLINTEND(bugprone-reserved-identifier)

namespace {
// Counts calls of any of the four operator new forms; relaxed order is enough because only the
// totals are read.
std::atomic<std::uint64_t> g_news{0};
// Counts calls of malloc, calloc and realloc; free is not counted.
std::atomic<std::uint64_t> g_mallocs{0};

// A size of 0 becomes 1, so a successful new never returns null; std::malloc resolves to the
// malloc below, so each new also counts in g_mallocs.
void* New(std::size_t size) {
    g_news.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
}  // namespace

std::uint64_t alloc_counter::news() {
    return g_news.load(std::memory_order_relaxed);
}

std::uint64_t alloc_counter::mallocs() {
    return g_mallocs.load(std::memory_order_relaxed);
}

// Every library of the process resolves these to here; the memory still comes from glibc, so
// memory from memalign and friends is freed correctly too.
extern "C" void* malloc(std::size_t size) {
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* p, std::size_t size) {
    // Counted on each call, including calls with a null pointer or a size of 0.
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
extern "C" void free(void* p) {
    __libc_free(p);
}

void* operator new(std::size_t size) {
    return New(size);
}
void* operator new[](std::size_t size) {
    return New(size);
}
// Returns null on failure instead of throwing, and is still counted as a new.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_news.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    g_news.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
// Every delete form goes to the free below and on to glibc; the sized forms ignore the size.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

// Counts the heap allocations of the benchmark binary that includes it, per thread, so that a
// benchmark can report how many allocations one iteration makes. Include it in exactly one
// source of a binary: it replaces the global operator new and delete.
#pragma once

#include <cstdlib>
#include <new>

namespace bench_allocations {
// Per thread, so that one thread's count sees only its own work.
inline thread_local long count = 0;
}  // namespace bench_allocations

void* operator new(std::size_t size) {
  ++bench_allocations::count;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// The counting operator new takes its memory from malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

#include "tests/gridfiles/allocationlimit.h"

#include <cstdlib>
#include <limits>
#include <new>

namespace {

std::size_t refuseFrom = std::numeric_limits<std::size_t>::max();

}  // namespace

namespace bw::testing {

AllocationLimit::AllocationLimit(std::size_t limit) { refuseFrom = limit; }
AllocationLimit::~AllocationLimit() { refuseFrom = std::numeric_limits<std::size_t>::max(); }

}  // namespace bw::testing

void* operator new(std::size_t size) {
  if (size >= refuseFrom) throw std::bad_alloc();
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

// The array forms too: a sanitizer that replaces them does not route them
// through the single-object form.
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

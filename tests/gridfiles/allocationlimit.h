// Makes every allocation through operator new of at least a given size fail
// with std::bad_alloc while an AllocationLimit lives, so that tests can show
// what running out of memory does. The replacement operators are defined in
// allocationlimit.cpp, once for the test program.
#pragma once
#include <cstddef>

namespace bw::testing {

class AllocationLimit {
 public:
  explicit AllocationLimit(std::size_t refuseFrom);
  ~AllocationLimit();
  AllocationLimit(const AllocationLimit&) = delete;
  AllocationLimit& operator=(const AllocationLimit&) = delete;
};

}  // namespace bw::testing

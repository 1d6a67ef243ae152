// Running out of memory on purpose. Covers operator new and the malloc family, and so on Linux also
// task memory, BSTRs and the process heap.
#pragma once

#include <cstddef>

// While it lives, allocation number `index` (from 0) of the calling thread fails.
class AllocationFault {
 public:
  explicit AllocationFault(size_t index);
  ~AllocationFault();

  // Whether that allocation has been reached.
  bool Struck() const;
};

// While it lives, the calling thread's allocations neither fail nor count: for a fixture's own.
class AllocationFaultPause {
 public:
  AllocationFaultPause();
  ~AllocationFaultPause();
};

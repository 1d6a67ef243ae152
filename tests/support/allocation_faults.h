// Running out of memory on purpose. Covers operator new and the malloc family, and so on Linux also
// task memory, BSTRs and the process heap.
#pragma once

#include <cstddef>

// While it lives, allocation number `index` (from 0) of the calling thread fails; when it is
// `lasting`, so do all after it.
class AllocationFault {
 public:
  explicit AllocationFault(size_t index, bool lasting = false);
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

/*
 * Replaces operator new and wraps the malloc family so that a chosen allocation of one thread
 * fails. Each allocating call passes through FailsNow, which counts down for the thread that made
 * the AllocationFault and lets other threads through. The state is global, so one fault can be
 * active at a time.
 */
#include "support/allocation_faults.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/platform.h"

namespace {

// Plain globals, because thread-local storage itself allocates on Windows.
std::atomic<DWORD> g_thread;
// Allocations still to succeed before the fault; meaningless once g_struck is set.
size_t g_untilFault;
int g_pauses;
bool g_lasting;
bool g_struck;

bool IsFaultThread() { return g_thread.load(std::memory_order_relaxed) == GetCurrentThreadId(); }

// With index 2, two calls find 2 and 1 and succeed, and the third finds 0 and fails. After that
// the countdown is not touched again: g_lasting alone decides.
bool FailsNow() {
  if (!IsFaultThread() || g_pauses > 0) return false;
  if (g_struck) return g_lasting;
  g_struck = g_untilFault-- == 0;
  return g_struck;
}

}  // namespace

AllocationFault::AllocationFault(size_t index, bool lasting) {
  g_untilFault = index;
  g_lasting = lasting;
  g_pauses = 0;
  g_struck = false;
  // Set last, because from here on this thread's allocations are counted against the values above.
  g_thread = GetCurrentThreadId();
}

AllocationFault::~AllocationFault() { g_thread = 0; }

bool AllocationFault::Struck() const { return g_struck; }

// A counter lets pauses nest. Both ends check the thread, so a pause must begin and end within the
// life of the same fault.
AllocationFaultPause::AllocationFaultPause() {
  if (IsFaultThread()) ++g_pauses;
}

AllocationFaultPause::~AllocationFaultPause() {
  if (IsFaultThread()) --g_pauses;
}

// The linker sends every call of the malloc family through these.
extern "C" {
void* __real_malloc(size_t size);
void* __real_calloc(size_t count, size_t size);
void* __real_realloc(void* block, size_t size);

void* __wrap_malloc(size_t size) { return FailsNow() ? nullptr : __real_malloc(size); }
void* __wrap_calloc(size_t count, size_t size) {
  return FailsNow() ? nullptr : __real_calloc(count, size);
}
void* __wrap_realloc(void* block, size_t size) {
  return FailsNow() ? nullptr : __real_realloc(block, size);
}
}

void* operator new(size_t size, const std::nothrow_t&) noexcept {
  // Zero bytes become one, because malloc(0) may answer null, which would look like a failure.
  return __wrap_malloc(size ? size : 1);
}
void* operator new(size_t size) {
  void* block = operator new(size, std::nothrow);
  return block ? block : throw std::bad_alloc();
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  return operator new(size, std::nothrow);
}
void* operator new[](size_t size) { return operator new(size); }
// Plain free fits, since each operator new above takes its block from malloc.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete[](void* block, size_t) noexcept { std::free(block); }

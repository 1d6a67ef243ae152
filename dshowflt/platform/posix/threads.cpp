/*
 * Builds Win32 events, critical sections and thread calls on the standard library and pthreads. An
 * event is a flag under a mutex: SetEvent and ResetEvent store it and wake the waiters, who check
 * it again under the lock. A null event makes both calls return FALSE.
 */
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/platform.h"

namespace {

class Event : public KernelObject {
 public:
  Event(bool manualReset, bool signalled) : m_manualReset(manualReset), m_signalled(signalled) {}

  static Event& From(HANDLE handle) {
    return static_cast<Event&>(*static_cast<KernelObject*>(handle));
  }

  BOOL Set(bool signalled) {
    const std::lock_guard lock(m_mutex);
    m_signalled = signalled;
    m_changed.notify_all();
    return TRUE;
  }

  bool Wait(DWORD milliseconds) {
    std::unique_lock lock(m_mutex);
    const auto isSignalled = [this] { return m_signalled; };
    // INFINITE is 0xFFFFFFFF, which as a plain number of milliseconds would run out after some
    // 49.7 days.
    if (milliseconds == INFINITE) {
      m_changed.wait(lock, isSignalled);
    } else if (!m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds), isSignalled)) {
      return false;
    }
    // An auto-reset event is cleared by the first waiter to get through, still under the lock, so
    // the others wait on. A manual-reset event stays set until ResetEvent.
    m_signalled = m_manualReset;
    return true;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  const bool m_manualReset;
  bool m_signalled;
};

}  // namespace

void InitializeCriticalSection(CRITICAL_SECTION* section) {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  // The owner of a critical section may enter it again, which on a normal mutex would block for
  // ever.
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(section, &attributes);
  pthread_mutexattr_destroy(&attributes);
}

HANDLE CreateEventA(void* /*security*/, BOOL manualReset, BOOL signalled, const char* /*name*/) {
  KernelObject* event = new (std::nothrow) Event(manualReset, signalled);
  if (!event) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return event;
}

BOOL SetEvent(HANDLE event) { return event && Event::From(event).Set(true); }
BOOL ResetEvent(HANDLE event) { return event && Event::From(event).Set(false); }

DWORD WaitForSingleObject(HANDLE event, DWORD milliseconds) {
  return event && Event::From(event).Wait(milliseconds) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

DWORD GetCurrentThreadId() {
  thread_local const DWORD id = gettid();
  return id;
}

DWORD GetCurrentProcessId() { return getpid(); }

void Sleep(DWORD milliseconds) {
  if (milliseconds == 0) return std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

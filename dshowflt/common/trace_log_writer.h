#pragma once

#include <atomic>
#include <memory>

#include "common/buffer.h"
#include "common/crit_sec.h"
#include "common/stopwatch.h"
#include "common/trace_file.h"

// Memory that any module of the process may free.
inline void* TraceHeapAlloc(size_t size) { return ProcessHeapObject::operator new(size); }
inline void TraceHeapFree(void* block) { ProcessHeapObject::operator delete(block); }

// Collects trace text in memory, from where a timer takes it to the file twice a second.
//
// The modules of a process share one writer, which may outlive the module that made it. So it lies
// on the process heap, and a module that lets go takes along all that points into its own code.
class TraceLogWriter : public ProcessHeapObject {
 public:
  explicit TraceLogWriter(WideStringView path) : m_file(path) {}

  // One reference for each module. Both answer the new count; the last Release deletes the writer.
  LONG AddRef() { return ++m_references; }
  LONG Release();

  // Every line end becomes CR LF. Without memory the text is dropped, all of it.
  void Append(std::string_view text);
  // The timer leaves the text for its next turn when the file has just been written.
  void Flush(bool fromTimer);

  HRESULT StartFlushTimer();
  // Ends this module's timer and writes what is pending. It waits for a limited time only, because
  // at the end of a process a lock may belong to a thread that is gone; false when it gave up.
  bool Stop();

  // The lock of the pending text, for which TryLock waits a second at most.
  bool TryLock();
  void Unlock() { m_lock.Unlock(); }

 private:
  ~TraceLogWriter() = default;

  static void CALLBACK TimerCallback(void* context, BOOLEAN fired);
  bool StopFlushTimer();
  void FlushBuffer(CBaseBuffer* buffer);

  std::atomic<LONG> m_references = 0;
  std::atomic<LONG> m_callbacksInFlight = 0;

  // Keeps writes in order without holding up the threads that append. Comes before m_lock.
  CCritSec m_fileLock;
  TraceFile m_file;
  CStopwatch m_sinceWrite;

  CCritSec m_lock;
  std::unique_ptr<CHeapBuffer> m_pending;
  HANDLE m_timerQueue = nullptr;
  UniqueHandle m_timerEnded;
  const void* m_timerOwner = nullptr;  // the TraceFlags of the module whose code the timer calls
};

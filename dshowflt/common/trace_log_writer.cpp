/*
 * Gathers trace text in memory and lets a timer carry it to the file. Append converts the text
 * under m_lock and starts the timer if none runs. Flush takes m_fileLock, swaps the pending text
 * out under a brief m_lock and writes without m_lock, so that appending threads need not wait for
 * the disk. Stop ends the timer first and then writes what is left.
 */
#include "common/trace_log_writer.h"

#include "common/result.h"
#include "common/trace.h"

namespace {

constexpr DWORD kFlushPeriodMs = 500;
constexpr int32_t kMinimumWriteGapMs = 51;
constexpr DWORD kLockTimeoutMs = 1000;
// A callback may itself wait a second for a busy file.
constexpr DWORD kCallbackTimeoutMs = 2000;

bool TryLockForAWhile(CCritSec& lock) {
  const DWORD start = GetTickCount();
  while (!lock.TryLock()) {
    if (GetTickCount() - start >= kLockTimeoutMs) return false;
    Sleep(10);
  }
  return true;
}

HRESULT AppendWithCrLf(CBaseBuffer& buffer, std::string_view text) {
  // Room for the worst case, a text of line ends alone, is made before anything is appended, so no
  // text ends halfway for want of memory. The limit keeps 2 * needed within an int32_t.
  const size_t worstCase = buffer.Used() + 2 * text.size();
  if (worstCase > INT32_MAX / 2) return E_OUTOFMEMORY;
  const auto needed = static_cast<int32_t>(worstCase);
  if (needed > buffer.Capacity() && !buffer.EnsureCapacity(2 * needed)) return E_OUTOFMEMORY;

  while (true) {
    const size_t end = text.find_first_of("\r\n");
    RETURN_IF_FAILED(buffer.Append(BytesOfText(text.substr(0, end))));
    if (end == text.npos) return S_OK;
    RETURN_IF_FAILED(buffer.Append(BytesOfText("\r\n")));
    // CR LF counts as one line end, a lone CR or LF as one too: "a\nb\r\n" becomes "a", CR LF,
    // "b", CR LF.
    text.remove_prefix(end + (text.substr(end).starts_with("\r\n") ? 2 : 1));
  }
}

}  // namespace

// Stop runs even while references remain, because the timer may call code of the module that is
// leaving. The next Append from another module starts a new timer.
LONG TraceLogWriter::Release() {
  const LONG references = --m_references;
  // A writer that would not stop may still be in use, and is better leaked.
  if (Stop() && references == 0) delete this;
  return references;
}

// The trace has nowhere to report its own failures. Without a timer, text waits for a flush.
void TraceLogWriter::Append(std::string_view text) {
  const CAutoLock lock(&m_lock);
  if (!m_pending) m_pending.reset(new CHeapBuffer);
  if (m_pending && SUCCEEDED(AppendWithCrLf(*m_pending, text))) StartFlushTimer();
}

void TraceLogWriter::Flush(bool fromTimer) {
  const CAutoLock fileLock(&m_fileLock);
  if (fromTimer && m_sinceWrite.GetElapsedMs() < kMinimumWriteGapMs) return;
  CHeapBuffer text;
  {
    const CAutoLock lock(&m_lock);
    if (m_pending) m_pending->Swap(&text);
  }
  FlushBuffer(&text);
}

void TraceLogWriter::FlushBuffer(CBaseBuffer* buffer) {
  if (!buffer || buffer->Used() == 0) return;
  m_file.WriteToFile(buffer->View());
  buffer->Clear();
  m_sinceWrite.Restart();
}

HRESULT TraceLogWriter::StartFlushTimer() {
  const CAutoLock lock(&m_lock);
  if (m_timerQueue) return S_OK;
  UniqueHandle ended(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  const HANDLE queue = ended ? CreateTimerQueue() : nullptr;
  if (!queue) return E_OUTOFMEMORY;
  HANDLE timer = nullptr;
  if (!CreateTimerQueueTimer(&timer, queue, TimerCallback, this, kFlushPeriodMs, kFlushPeriodMs,
                             WT_EXECUTEDEFAULT)) {
    DeleteTimerQueueEx(queue, nullptr);
    return E_OUTOFMEMORY;
  }
  // The members are set only after every step has succeeded; after a failure the next Append tries
  // again.
  m_timerQueue = queue;
  m_timerEnded = std::move(ended);
  m_timerOwner = &TraceFlags;
  return S_OK;
}

void CALLBACK TraceLogWriter::TimerCallback(void* context, BOOLEAN /*fired*/) {
  auto& writer = *static_cast<TraceLogWriter*>(context);
  // A callback that finds another one still at work leaves at once instead of queueing up for the
  // file lock.
  if (++writer.m_callbacksInFlight == 1) writer.Flush(true);
  --writer.m_callbacksInFlight;
}

bool TraceLogWriter::StopFlushTimer() {
  if (!TryLock()) return false;
  // Each module has its own TraceFlags, so its address tells whether this module started the
  // timer. Another module's timer is left running.
  const HANDLE queue = m_timerOwner == &TraceFlags ? std::exchange(m_timerQueue, nullptr) : nullptr;
  UniqueHandle ended = queue ? std::move(m_timerEnded) : UniqueHandle();
  Unlock();
  if (!queue) return true;

  // The wait comes after Unlock, because a running callback needs m_lock in Flush to finish.
  DeleteTimerQueueEx(queue, ended.Get());
  if (WaitForSingleObject(ended.Get(), kCallbackTimeoutMs) == WAIT_OBJECT_0) return true;
  static_cast<void>(ended.Detach());  // the queue may yet set it
  return false;
}

bool TraceLogWriter::Stop() {
  const bool timerEnded = StopFlushTimer();
  if (!TryLockForAWhile(m_fileLock)) return false;
  const bool locked = TryLock();
  if (locked) {
    const std::unique_ptr<CHeapBuffer> text = std::move(m_pending);
    Unlock();
    FlushBuffer(text.get());
  }
  m_fileLock.Unlock();
  return timerEnded && locked;
}

bool TraceLogWriter::TryLock() { return TryLockForAWhile(m_lock); }

/*
 * Gives all modules of a process that agree on version and path one trace writer, by way of a
 * named mapping that holds its address and a spin word. GetWriter opens the mapping, then makes or
 * joins the writer under the spin word; Release gives the reference back and unmaps last. Within a
 * module, m_lock keeps the two apart.
 */
#include "common/trace_log_link.h"

#include <algorithm>

#include "platform/format_text.h"

namespace {

// At the end of a process the spin word may belong to a thread that is gone.
constexpr DWORD kReleaseTimeoutMs = 1000;

}  // namespace

bool TraceLogLink::Shared::Enter(DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  // A failed exchange puts the value it found into free, so free must return to 0 before the next
  // try.
  for (LONG free = 0; !spinWord.compare_exchange_strong(free, 1); free = 0) {
    // With INFINITE the unsigned difference can never be greater, so the wait has no end.
    if (GetTickCount() - start > timeoutMs) return false;
    Sleep(10);
  }
  return true;
}

TraceLogLink& TraceLogLink::OfModule() {
  static TraceLogLink link;
  return link;
}

TraceLogLink::~TraceLogLink() {
  // Closing comes first, so that a trace during later shutdown cannot open the link again.
  m_closed = true;
  Release();
}

TraceLogWriter* TraceLogLink::GetWriter(const WCHAR* path, int version) {
  if (m_writer || m_closed) return m_writer;
  const CAutoLock lock(&m_lock);
  if (m_writer || m_closed) return m_writer;

  if (OpenShared(path, version) && m_shared->Enter(INFINITE)) {
    if (!m_shared->writer) m_shared->writer = new TraceLogWriter(path);
    if (m_shared->writer) m_shared->writer->AddRef();
    m_writer = m_shared->writer;
    m_shared->Leave();
  }
  if (!m_writer) CloseShared();
  return m_writer;
}

void TraceLogLink::Release() {
  if (!m_writer) return;
  const CAutoLock lock(&m_lock);
  TraceLogWriter* writer = m_writer.exchange(nullptr);
  if (!writer) return;

  const bool entered = m_shared->Enter(kReleaseTimeoutMs);
  const bool isPublished = m_shared->writer == writer;
  // The count can reach 0 with the writer leaked instead of deleted; its address is withdrawn in
  // both cases.
  if (writer->Release() == 0 && isPublished) m_shared->writer = nullptr;
  if (entered) m_shared->Leave();
  CloseShared();
}

bool TraceLogLink::OpenShared(const WCHAR* path, int version) {
  char name[MAX_PATH] = {};
  FormatText(name, "%08X.%d.%S", GetCurrentProcessId(), version, path);
  // A backslash would name a directory of kernel objects.
  std::ranges::replace(name, '\\', '/');
  m_mapping = UniqueHandle(
      CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(Shared), name));
  // Windows fills a new mapping with zeros, which reads as no writer and a free spin word.
  m_shared.reset(
      static_cast<Shared*>(MapViewOfFile(m_mapping.Get(), FILE_MAP_WRITE, 0, 0, sizeof(Shared))));
  return m_shared != nullptr;
}

void TraceLogLink::CloseShared() {
  m_shared.reset();
  m_mapping.Reset();
}

/*
 * Swaps the trace flags and path for its own, and restores the flags at the end.
 */
#include "support/trace_capture.h"

#include "common/file_io.h"
#include "common/trace_log_link.h"
#include "support/scratch.h"

TraceCapture::TraceCapture(uint32_t moreFlags)
    : m_path(ScratchPath("trace.txt")),
      m_formerFlags(TraceFlags.exchange(kTraceOn | kTraceToFile | moreFlags)) {
  MultiByteToWideChar(CP_UTF8, 0, m_path.c_str(), -1, TracePath, MAX_PATH);
}

TraceCapture::~TraceCapture() {
  TraceFlags = m_formerFlags;
  TraceLogLink::OfModule().Release();
}

std::string TraceCapture::Take() {
  // Flushed first, so that the file holds what was traced so far.
  TraceFlush(nullptr);
  if (!FileExistsA(m_path.c_str())) return "";
  const std::string text = ToText(LoadFile(m_path));
  // The exchange returns the old end and stores the new one.
  return text.substr(std::exchange(m_taken, text.size()));
}

#include "common/stopwatch.h"

#include <algorithm>

#include "common/result.h"
#include "common/trace.h"
#include "platform/format_text.h"

CStopwatch::CStopwatch(const char* name, int32_t thresholdMs, HRESULT* result)
    : m_thresholdMs(thresholdMs) {
  const HRESULT hr = Reset(name);
  if (result) *result = hr;
}

CStopwatch::~CStopwatch() {
  if (m_name.Used() > 0) TraceElapsedIfOver(m_thresholdMs, m_name.Text());
}

int32_t CStopwatch::GetElapsedMs() const {
  const int64_t ms = (Clock::now() - m_start + m_accumulated) / std::chrono::milliseconds(1);
  return static_cast<int32_t>(std::min<int64_t>(ms, INT32_MAX));
}

HRESULT CStopwatch::Reset(const char* name) {
  m_name.Clear();
  if (name) RETURN_IF_FAILED(m_name.Format("%s", name));
  Restart();
  return S_OK;
}

const char* CStopwatch::FormatMs(int32_t ms) {
  if (ms < 1000) {
    FormatText(m_text, "%03dms", ms);
  } else {
    FormatText(m_text, "%d.%03ds", ms / 1000, ms % 1000);
  }
  return m_text;
}

void CStopwatch::TraceIfOver(int32_t thresholdMs, const char* format, ...) const {
  if (GetElapsedMs() <= thresholdMs) return;
  va_list arguments;
  va_start(arguments, format);
  TraceVPrintf(format, arguments);
  va_end(arguments);
}

void CStopwatch::TraceElapsedIfOver(int32_t thresholdMs, const char* format) {
  if (IsTracing()) TraceIfOver(thresholdMs, format, ElapsedText());
}

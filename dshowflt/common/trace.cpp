#include "common/trace.h"

#include "common/hresult_names.h"
#include "platform/format_text.h"

void TraceVPrintf(const char* format, va_list arguments) {
  if (!IsTracing() || !format) return;
  char text[2048];
  FormatTextV(text, format, arguments);
  if (TraceFlags & kTraceToDebugger) OutputDebugStringA(text);
}

void TracePrintf(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  TraceVPrintf(format, arguments);
  va_end(arguments);
}

HRESULT TraceError(HRESULT hr, int line, const char* file) {
  TRACE("\n %s(%d): VORN Error: %s \n", file, line, TraceHresultName(hr));
  return hr;
}

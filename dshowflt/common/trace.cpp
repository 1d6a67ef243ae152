#include "common/trace.h"

#include "common/hresult_names.h"
#include "common/trace_log_link.h"
#include "common/trace_prefix.h"
#include "platform/format_text.h"

namespace {

constexpr char kErrorFormat[] = "\n %s(%d): VORN Error: %s \n";

// The flags come as an argument, so that a line with flags of its own disturbs no other thread.
void FormatAndOutput(uint32_t flags, const char* format, va_list arguments) {
  if (!(flags & kTraceOn) || !format) return;
  char text[kTraceLineSize];
  FormatTextV(text, format, arguments);
  TraceOutputLine(text, flags);
}

}  // namespace

void TraceVPrintf(const char* format, va_list arguments) {
  FormatAndOutput(TraceFlags, format, arguments);
}

void TracePrintf(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  TraceVPrintf(format, arguments);
  va_end(arguments);
}

void TracePrintfForced(const char* format, ...) {
  constexpr uint32_t kForced = kTraceOn | kTraceToDebugger | kTraceTimeOfDay | kTraceThreadId;
  va_list arguments;
  va_start(arguments, format);
  FormatAndOutput(TraceFlags | kForced, format, arguments);
  va_end(arguments);
}

void TraceFlush(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  TraceVPrintf(format, arguments);
  va_end(arguments);
  if (TraceLogWriter* writer = TraceLogLink::OfModule().KnownWriter()) writer->Flush(false);
}

void TraceAt(const char* file, int line, const char* format, ...) {
  if (!IsTracing() || !format) return;
  char text[kTraceLineSize];
  va_list arguments;
  va_start(arguments, format);
  FormatTextV(text, format, arguments);
  va_end(arguments);
  TracePrintf("\n %s(%d): %s", file, line, text);
}

void TraceTimeMs(REFERENCE_TIME time) { TRACE(" %-8I64u", time / 10'000); }

HRESULT TraceError(HRESULT hr, int line, const char* file) {
  TRACE(kErrorFormat, file, line, TraceHresultName(hr));
  return hr;
}

void TraceErrorWithThread(HRESULT hr, int line, const char* file) {
  if (!IsTracing()) return;
  char text[kTraceLineSize];
  FormatText(text, kErrorFormat, file, line, TraceHresultName(hr));
  TraceOutputLine(text, TraceFlags | kTraceThreadId);
}

void TraceErrorText(const char* text, int line, const char* file) {
  TRACE("\n %s(%d): Error: %s \n", file, line, text);
}

void TraceOutputLine(const char* text, uint32_t flags) {
  char room[kTraceLineSize];
  const char* line = TraceLinePrefix(room, text, flags);
  if (flags & kTraceToDebugger) OutputDebugStringA(line);
  if (flags & kTraceToFile) {
    TraceAppendLine(line);
  } else if (flags & kTraceToDebugger) {
    Sleep(0);  // lets the debugger keep up
  }
}

void TraceAppendLine(const char* text) {
  if (TraceLogWriter* writer = TraceLogLink::OfModule().GetWriter(TracePath)) writer->Append(text);
}

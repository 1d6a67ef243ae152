// Diagnostic lines, for the debugger and the trace file. Any thread may write them.
//
// Formats are those of FormatText. A text that begins with a newline starts a line and gets the
// prefix that TraceFlags asks for; any other text continues the line. Over-long texts are cut.
#pragma once

#include <atomic>
#include <cstdarg>

#include "platform/platform.h"

inline constexpr uint32_t kTraceToFile = 0x01;
inline constexpr uint32_t kTraceTimeOfDay = 0x02;
inline constexpr uint32_t kTraceThreadId = 0x04;
inline constexpr uint32_t kTraceOn = 0x08;
inline constexpr uint32_t kTraceDigitGroups = 0x10;
inline constexpr uint32_t kTraceHandleCount = 0x20;
inline constexpr uint32_t kTraceToDebugger = 0x40;

// The module never switches tracing on by itself; a developer does, here or from a debugger.
inline std::atomic<uint32_t> TraceFlags = kTraceDigitGroups;

// Read when the first line goes to the file.
inline WCHAR TracePath[MAX_PATH] = OLESTR("c:\\VORNTrace.txt");

// With the terminator.
inline constexpr size_t kTraceLineSize = 2048;

inline bool IsTracing() { return TraceFlags.load(std::memory_order_relaxed) & kTraceOn; }

// TracePrintf whose arguments are evaluated only while tracing is on.
#define TRACE(...) (IsTracing() ? TracePrintf(__VA_ARGS__) : void())

void TracePrintf(const char* format, ...);
void TraceVPrintf(const char* format, va_list arguments);
// Reaches the debugger, with time and thread, also while tracing is off.
void TracePrintfForced(const char* format, ...);
// Returns when the trace file has everything up to this line.
void TraceFlush(const char* format, ...);
// A line that begins with its place in the source.
void TraceAt(const char* file, int line, const char* format, ...);
// A column of whole milliseconds.
void TraceTimeMs(REFERENCE_TIME time);

// Traces a failure with its place in the source, and answers it.
HRESULT TraceError(HRESULT hr, int line, const char* file);
#define TRACE_ERROR(hr) TraceError(hr, __LINE__, __FILE_NAME__)
void TraceErrorWithThread(HRESULT hr, int line, const char* file);
void TraceErrorText(const char* text, int line, const char* file);

// Sends a finished text, with its prefix, where the flags say. Does not ask for kTraceOn.
void TraceOutputLine(const char* text, uint32_t flags = TraceFlags);
// Adds a text to the trace file as it is, whatever the flags say.
void TraceAppendLine(const char* text);

// Diagnostic lines, for the debugger and the trace file. Any thread may write them.
//
// Formats are those of FormatText. A text that begins with a newline starts a line and gets the
// prefix that TraceFlags asks for; any other text continues the line. Over-long texts are cut.
#pragma once

#include <atomic>
#include <cstdarg>
#include <span>

#include "common/bytes.h"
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

inline bool IsTracing() { return TraceFlags.load(std::memory_order_relaxed) & kTraceOn; }

// TracePrintf whose arguments are evaluated only while tracing is on.
#define TRACE(...) (IsTracing() ? TracePrintf(__VA_ARGS__) : void())

void TracePrintf(const char* format, ...);
void TraceVPrintf(const char* format, va_list arguments);

// Traces a failure with its place in the source, and answers it.
HRESULT TraceError(HRESULT hr, int line, const char* file);
#define TRACE_ERROR(hr) TraceError(hr, __LINE__, __FILE_NAME__)

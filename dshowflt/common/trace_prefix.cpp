/*
 * Puts the chosen fields between the leading newlines of a trace text and its words. A text
 * without a leading newline continues the current line and gets no fields. The time comes from
 * TimeOfDayMs, and AddTime remembers the previous one across all threads to make pauses visible.
 */
#include "common/trace_prefix.h"

#include <algorithm>
#include <cstring>

#include "common/stopwatch.h"
#include "common/text_ring.h"
#include "common/trace.h"

namespace {

constexpr int64_t kDayMs = 86'400'000;
constexpr int64_t kPauseMs = 100;
constexpr size_t kMaxNewlines = 24;

int64_t LocalTimeMs() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return ((now.wHour * 60 + now.wMinute) * 60 + now.wSecond) * 1000 + now.wMilliseconds;
}

void AddTime(TextBuilder& line) {
  static std::atomic<int64_t> previousTime = -1;
  const int64_t time = TimeOfDayMs();
  const int64_t previous = previousTime.exchange(time);
  // More than 100 ms since the previous timed line adds an empty line; -1 marks the first, which
  // has nothing to compare with.
  if (previous >= 0 && time - previous > kPauseMs) line.Add("\n");
  if (time > kDayMs) line.Add("+%I64dd ", time / kDayMs);
  const auto ms = static_cast<int>(time > kDayMs ? time % kDayMs : time);
  line.Add("%02d:%02d:%02d.%03d: ", ms / 3'600'000, ms / 60'000 % 60, ms / 1000 % 60, ms % 1000);
}

}  // namespace

const char* TraceLinePrefix(std::span<char> out, const char* text, uint32_t flags) {
  const size_t newlines = std::strspn(text, "\n");
  if (newlines == 0) return text;
  TextBuilder line(out);
  for (size_t i = 0; i < std::min(newlines, kMaxNewlines); ++i) line.Add("\r\n");
  if (flags & kTraceTimeOfDay) AddTime(line);
  if (flags & kTraceHandleCount) line.Add("%4d ", ProcessHandleCount());
  if (flags & kTraceThreadId) line.Add("%08x: ", GetCurrentThreadId());
  return line.Add("%s", text + newlines);
}

int64_t TimeOfDayMs() {
  static const int64_t firstUse = LocalTimeMs();
  static const CStopwatch sinceFirstUse;
  const int64_t time = firstUse + sinceFirstUse.GetElapsedMs();
  // One day is taken off at most. From a first use at 23:00, two hours later gives 3,600,000, or
  // 01:00; 26 hours later gives 90,000,000, which AddTime writes as "+1d 01:00:00.000: ".
  return time < kDayMs ? time : time - kDayMs;
}

int ProcessHandleCount() {
  DWORD count = 0;
  return GetProcessHandleCount(GetCurrentProcess(), &count) ? static_cast<int>(count) : -1;
}

#pragma once

#include <chrono>

#include "common/buffer.h"

// Measures elapsed time, and traces what took too long.
class CStopwatch {
 public:
  // A name is a trace format with one %s. The destructor traces it with the elapsed time when that
  // exceeds the threshold.
  explicit CStopwatch(const char* name = nullptr, int32_t thresholdMs = -1,
                      HRESULT* result = nullptr);
  ~CStopwatch();

  // Stops at 2^31 - 1.
  int32_t GetElapsedMs() const;

  // Pause puts the time since the last start aside, and Restart counts on from what is put aside.
  void Pause() { m_accumulated += Clock::now() - m_start; }
  void Restart() { m_start = Clock::now(); }
  // Restarts under another name, or none.
  HRESULT Reset(const char* name);
  // Adds to the elapsed time.
  void Shift(int32_t ms) { m_start -= std::chrono::milliseconds(ms); }

  // The text lasts until either is called again.
  const char* ElapsedText() { return FormatMs(GetElapsedMs()); }
  const char* FormatMs(int32_t ms);

  void TraceIfOver(int32_t thresholdMs, const char* format, ...) const;
  // The format has one %s, for the elapsed time.
  void TraceElapsedIfOver(int32_t thresholdMs, const char* format);

 private:
  using Clock = std::chrono::steady_clock;

  CHeapBuffer m_name;
  int32_t m_thresholdMs;
  Clock::time_point m_start = Clock::now();
  Clock::duration m_accumulated{};
  char m_text[50] = {};
};

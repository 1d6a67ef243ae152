#pragma once

#include <string>

#include "common/trace.h"

// While it lives, tracing is on and goes to a file of its own.
class TraceCapture {
 public:
  explicit TraceCapture(uint32_t moreFlags = 0);
  ~TraceCapture();

  const std::string& Path() const { return m_path; }
  // What has been traced since the last call.
  std::string Take();

 private:
  std::string m_path;
  uint32_t m_formerFlags;
  size_t m_taken = 3;  // the byte-order mark
};

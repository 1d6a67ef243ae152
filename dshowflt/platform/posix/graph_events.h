// The events on their way from a graph's filters to the application. Any thread may call.
#pragma once

#include <array>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "platform/platform.h"

class GraphEvents {
 public:
  struct Event {
    LONG code;
    LONG_PTR first, second;
  };

  // The application gets one EC_COMPLETE, once so many filters have sent theirs.
  void ExpectCompletions(int renderers);
  // Needs no memory, since running out of it is one of the things to report. Fails when the
  // application has left the queue to fill up.
  HRESULT Post(Event event);
  // Waits for the oldest event; for ever when the time-out is negative.
  std::optional<Event> Take(LONG milliseconds);

 private:
  std::mutex m_lock;
  std::condition_variable m_posted;
  std::array<Event, 256> m_ring;
  size_t m_postedCount = 0;
  size_t m_takenCount = 0;
  int m_pendingRenderers = 0;
};

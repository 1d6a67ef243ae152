#include "platform/posix/graph_events.h"

#include <chrono>

void GraphEvents::ExpectCompletions(int renderers) {
  const std::lock_guard lock(m_lock);
  m_pendingRenderers = renderers;
}

HRESULT GraphEvents::Post(Event event) {
  const std::lock_guard lock(m_lock);
  if (event.code == EC_COMPLETE) {
    if (--m_pendingRenderers != 0) return S_OK;
    event = {EC_COMPLETE, S_OK, 0};
  }
  if (m_postedCount - m_takenCount == m_ring.size()) return E_OUTOFMEMORY;
  m_ring[m_postedCount++ % m_ring.size()] = event;
  m_posted.notify_one();
  return S_OK;
}

std::optional<GraphEvents::Event> GraphEvents::Take(LONG milliseconds) {
  std::unique_lock lock(m_lock);
  const auto hasEvent = [this] { return m_takenCount != m_postedCount; };
  if (milliseconds < 0) {
    m_posted.wait(lock, hasEvent);
  } else if (!m_posted.wait_for(lock, std::chrono::milliseconds(milliseconds), hasEvent)) {
    return std::nullopt;
  }
  return m_ring[m_takenCount++ % m_ring.size()];
}

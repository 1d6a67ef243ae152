/*
 * Runs queued jobs in order on one thread and wakes the waiters after each.
 */
#include "remux/backlog.h"

Backlog::~Backlog() {
  {
    const std::lock_guard lock(m_mutex);
    m_closing = true;
  }
  m_changed.notify_all();
  m_thread.join();
}

HRESULT Backlog::Wait() const {
  std::unique_lock lock(m_mutex);
  m_changed.wait(lock, [this] { return m_jobs.empty(); });
  return m_result;
}

void Backlog::Run() {
  std::unique_lock lock(m_mutex);
  while (true) {
    m_changed.wait(lock, [this] { return m_closing || !m_jobs.empty(); });
    if (m_jobs.empty()) return;
    // The job stays queued while it runs, or Wait would return too early. Adding to a deque's end
    // keeps this reference valid.
    const auto& job = m_jobs.front();
    lock.unlock();
    const HRESULT hr = job();
    lock.lock();
    if (SUCCEEDED(m_result)) m_result = hr;
    m_jobs.pop_front();
    m_changed.notify_all();
  }
}

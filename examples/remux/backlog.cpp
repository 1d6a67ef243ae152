#include "remux/sample_backlog.h"

#include "common/result.h"

SampleBacklog::~SampleBacklog() {
  {
    const std::lock_guard lock(m_mutex);
    m_closing = true;
  }
  m_changed.notify_all();
  m_thread.join();
}

HRESULT SampleBacklog::Add(IMediaSample* sample) {
  {
    const std::lock_guard lock(m_mutex);
    RETURN_IF_FAILED(m_result);
    RETURN_IF_FAILED(CatchOutOfMemory([&] { m_samples.emplace_back(sample); }));
  }
  m_changed.notify_all();
  return S_OK;
}

void SampleBacklog::Wait() const {
  std::unique_lock lock(m_mutex);
  m_changed.wait(lock, [this] { return m_samples.empty(); });
}

void SampleBacklog::Run() {
  std::unique_lock lock(m_mutex);
  while (true) {
    m_changed.wait(lock, [this] { return m_closing || !m_samples.empty(); });
    if (m_samples.empty()) return;
    IMediaSample* sample = m_samples.front().Get();
    lock.unlock();
    const HRESULT hr = m_work(sample);
    lock.lock();
    if (SUCCEEDED(m_result)) m_result = hr;
    m_samples.pop_front();
    m_changed.notify_all();
  }
}

#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "common/result.h"

// Does jobs in order on a thread of its own, so that reading, multiplexing and writing overlap.
class Backlog {
 public:
  // Finishes the jobs first.
  ~Backlog();

  // `job` answers an HRESULT. Once one has failed, both answer that failure and no more are taken.
  template <class Job>
  HRESULT Add(Job job) {
    {
      const std::lock_guard lock(m_mutex);
      RETURN_IF_FAILED(m_result);
      RETURN_IF_FAILED(CatchOutOfMemory([&] { m_jobs.emplace_back(std::move(job)); }));
    }
    m_changed.notify_all();
    return S_OK;
  }
  // Until all jobs are done.
  HRESULT Wait() const;

 private:
  void Run();

  mutable std::mutex m_mutex;
  mutable std::condition_variable m_changed;
  std::deque<std::function<HRESULT()>> m_jobs;  // the first is being done
  HRESULT m_result = S_OK;
  bool m_closing = false;
  std::thread m_thread{&Backlog::Run, this};
};

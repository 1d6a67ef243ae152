#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "common/com_ptr.h"

// Works through samples in order, on a thread of its own, so that their sender can go on meanwhile.
// The backlog is as long at most as the samples' allocator has buffers.
class SampleBacklog {
 public:
  using Work = std::function<HRESULT(IMediaSample*)>;

  explicit SampleBacklog(Work work) : m_work(std::move(work)) {}
  // Finishes the work first.
  ~SampleBacklog();

  // Answers the failure of an earlier sample, after which it takes no more.
  HRESULT Add(IMediaSample* sample);
  // Until all that was added is done.
  void Wait() const;

 private:
  void Run();

  const Work m_work;
  mutable std::mutex m_mutex;
  mutable std::condition_variable m_changed;
  std::deque<ComPtr<IMediaSample>> m_samples;  // the first is being worked on
  HRESULT m_result = S_OK;
  bool m_closing = false;
  std::thread m_thread{&SampleBacklog::Run, this};
};

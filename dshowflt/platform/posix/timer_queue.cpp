/*
 * Runs a callback periodically on a thread that waits on the future of a promise. A timeout of
 * that wait is the timer's tick, and DeleteTimerQueueEx fulfils the promise, which ends the wait
 * early, and then joins the thread.
 */
#include <future>
#include <thread>

#include "platform/platform.h"

namespace {

struct TimerQueue {
  std::promise<void> deleted;
  std::thread timer;
};

}  // namespace

HANDLE CreateTimerQueue() {
  try {
    return new TimerQueue;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

BOOL CreateTimerQueueTimer(HANDLE* timer, HANDLE queue, WAITORTIMERCALLBACK callback, void* context,
                           DWORD dueTime, DWORD period, ULONG /*flags*/) {
  auto& owner = *static_cast<TimerQueue*>(queue);
  try {
    // A second timer on the same queue fails, since get_future() throws when called again.
    owner.timer = std::thread([=, deleted = owner.deleted.get_future()] {
      std::chrono::milliseconds wait(dueTime);
      while (deleted.wait_for(wait) == std::future_status::timeout) {
        callback(context, TRUE);
        wait = std::chrono::milliseconds(period);
      }
    });
  } catch (const std::exception&) {
    return FALSE;
  }
  *timer = &owner.timer;
  return TRUE;
}

BOOL DeleteTimerQueueEx(HANDLE queue, HANDLE completionEvent) {
  const std::unique_ptr<TimerQueue> owner(static_cast<TimerQueue*>(queue));
  owner->deleted.set_value();
  // Must not be reached from the callback, as a thread cannot join itself.
  if (owner->timer.joinable()) owner->timer.join();
  SetEvent(completionEvent);
  return TRUE;
}

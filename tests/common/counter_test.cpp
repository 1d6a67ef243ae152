/*
 * Drives a shared and exclusive lock through its own calls and through the scoped guard, which
 * Upgrade turns from reader into writer, and then an array of records. The lock tells the calling
 * thread's holds from those of others, so a second thread has to say what the first one still
 * holds.
 */
#include "common/counter.h"

#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <thread>

#include "common/buffer_struct_array.h"
#include "support/allocation_faults.h"

namespace {

using namespace std::chrono_literals;

// HasOtherHolders leaves out the caller's own holds, so a new thread has to ask.
bool IsHeldAsSeenByAnother(const CCounter& lock) {
  return std::async(std::launch::async, &CCounter::HasOtherHolders, &lock).get();
}

TEST(Counter, KeepsASharedHoldUntilItsLastReleaseAndAcrossAnExclusiveOne) {
  CCounter lock;
  ASSERT_EQ(lock.LockShared(), S_OK);
  ASSERT_EQ(lock.LockShared(), S_OK);
  EXPECT_FALSE(lock.HasOtherHolders());
  {
    // Taking both modes on top of two shared holds must not block the thread. Both end with the
    // scope, so two releases succeed below and a third answers S_FALSE.
    const CCounterLock exclusive(&lock, true);
    const CCounterLock shared(&lock, false);
  }
  EXPECT_EQ(lock.UnlockShared(), S_OK);
  EXPECT_TRUE(IsHeldAsSeenByAnother(lock));
  EXPECT_EQ(lock.UnlockShared(), S_OK);
  EXPECT_FALSE(IsHeldAsSeenByAnother(lock));
  EXPECT_EQ(lock.UnlockShared(), S_FALSE);

  ASSERT_EQ(lock.LockShared(), S_OK);
  const CCounterLock guard(&lock, false);
  // Gives up both holds of this thread, the guard's too. The guard's destructor then runs with
  // nothing left to release.
  lock.Detach();
  EXPECT_FALSE(IsHeldAsSeenByAnother(lock));

  CCounterLock(nullptr, false).Upgrade();
}

TEST(Counter, AGuardKeepsWritersOutAlsoWhenMemoryRunsOut) {
  CCounter lock;
  std::optional<CCounterLock> guard;
  {
    const AllocationFault fault(0);
    // A constructor returns no error, so the guard must keep writers out even here, where
    // LockShared reports the failure.
    guard.emplace(&lock, false);
    EXPECT_EQ(lock.LockShared(), E_OUTOFMEMORY);
  }
  auto writer = std::async(std::launch::async, [&] { const CCounterLock exclusive(&lock, true); });
  EXPECT_EQ(writer.wait_for(50ms), std::future_status::timeout);
  // This must come before the writer goes out of scope, as the future of std::async waits for its
  // thread.
  guard.reset();
  EXPECT_EQ(writer.wait_for(10s), std::future_status::ready);
}

TEST(Counter, ReadersNeverSeeHalfOfWhatUpgradedWritersDo) {
  CCounter lock;
  int first = 0, second = 0;
  std::vector<std::jthread> threads(4);
  for (std::jthread& thread : threads) {
    thread = std::jthread([&] {
      for (int i = 0; i < 200; ++i) {
        CCounterLock guard(&lock, false);
        EXPECT_EQ(first, second);
        guard.Upgrade();
        ++first;
        // Yielding between the two steps gives a reader that got in the chance to see first one
        // ahead of second.
        Sleep(0);
        ++second;
      }
    });
  }
  // Joins the threads, so that second is read after all 4 * 200 rounds.
  threads.clear();
  EXPECT_EQ(second, 800);
}

TEST(BufferStructArray, KeepsItsOrderThroughInsertionsAndRemovals) {
  CBufferStructArray<CBuffer, int64_t> array;
  ASSERT_EQ(array.InsertAt(0, 30), S_OK);
  ASSERT_EQ(array.InsertAt(0, 10), S_OK);
  ASSERT_EQ(array.InsertAt(1, 20), S_OK);
  ASSERT_EQ(array.InsertAt(3, 40), S_OK);
  // An index equal to the count appends, as 3 did above. With four records 5 would leave a gap.
  EXPECT_EQ(array.InsertAt(5, 0), DISP_E_BADINDEX);
  EXPECT_EQ(array.RemoveAt(4), DISP_E_BADINDEX);
  EXPECT_EQ(array.RemoveAt(-1), DISP_E_BADINDEX);
  ASSERT_EQ(array.RemoveAt(0), S_OK);
  EXPECT_EQ(std::vector(array.Records().begin(), array.Records().end()),
            (std::vector<int64_t>{20, 30, 40}));
}

}  // namespace

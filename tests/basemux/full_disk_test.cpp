/*
 * Makes disk operations fail on purpose and checks that the allocators and the queue answer the
 * error and stay usable. OnFullDisk forbids the process to write to files for the length of one
 * call, so what is set up before and after it works as usual. The tests go from the file allocator
 * over the store to the queue, and look at the counts, the contents and the temporary files to
 * show that a failure has kept nothing.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "basemux/queued_nodes.h"
#include "basemux/sample_store.h"
#include "common/result.h"
#include "support/allocation_faults.h"
#include "support/scratch.h"

namespace {

const HRESULT kDiskFull = HRESULT_FROM_WIN32(ERROR_DISK_FULL);

// Runs an operation while no file can grow or be written to.
template <class Operation>
HRESULT OnFullDisk(Operation operation) {
  rlimit usual{};
  getrlimit(RLIMIT_FSIZE, &usual);
  // Keeps the hard limit, since an ordinary process could not raise it again afterwards.
  const rlimit none = {0, usual.rlim_max};
  // By default the signal ends the process; when it is ignored, the write fails with an error
  // instead.
  const auto handler = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &none);
  const HRESULT hr = operation();
  setrlimit(RLIMIT_FSIZE, &usual);
  std::signal(SIGXFSZ, handler);
  return hr;
}

TEST(FullDisk, AFileThatCannotGrowHandsOutNothing) {
  CDiskAllocator file;
  DISKITEM first, last, range;
  ASSERT_EQ(file.Alloc(&first, 900), S_OK);
  ASSERT_EQ(file.Alloc(&last, 100), S_OK);
  EXPECT_EQ(OnFullDisk([&] { return file.Alloc(&range, 300); }), kDiskFull);
  file.Free(last);
  // The free 100 bytes at the end are not enough for 300, so the file still has to grow. The
  // failed attempt must not use them up: the later success starts at 900.
  EXPECT_EQ(OnFullDisk([&] { return file.Alloc(&range, 300); }), kDiskFull);
  EXPECT_EQ(file.GetLiveCount(), 1);
  ASSERT_EQ(file.Alloc(&range, 300), S_OK);
  EXPECT_EQ(range.offset, 900u);
}

TEST(FullDisk, AFileThatCannotBeOpenedIsNotLeftBehind) {
  CDiskAllocator file;
  DISKITEM range;
  {
    const AllocationFault fault(0);  // the handle
    EXPECT_TRUE(FAILED(file.Alloc(&range, 1)));
  }
  EXPECT_TRUE(TemporaryFiles().empty());
  EXPECT_EQ(file.Alloc(&range, 1), S_OK);
}

TEST(FullDisk, TheStoreEntersLowMemoryModeAllTheSame) {
  // With a limit of 0 even the first 10 bytes have to go to disk.
  CDiskOrMemoryAllocator store(0);
  DiskOrMemoryBlock block;
  EXPECT_EQ(OnFullDisk([&] { return store.AllocBuffer(&block, 10); }), kDiskFull);
  EXPECT_EQ(block.ZeroFill(1), E_POINTER);
  // A plain S_OK, without the notice of a change of mode, as the failed call has already made the
  // change.
  EXPECT_EQ(store.AllocBuffer(&block, 10), S_OK);
}

TEST(FullDisk, AFailedWriteIsAnsweredAndLosesNothingElse) {
  CDiskOrMemoryAllocator store(10);
  CBaseMuxSampleQueue queue(nullptr, &store);
  ASSERT_EQ(AddText(queue, "memory", 0, 1), S_OK);
  // Leaves a gap, so that from here on there is room and only the writing fails.
  ASSERT_EQ(AddText(queue, "x", 0, 0, kNodeAccumulate, 100), QXMM_S_LOW_MEMORY_MODE);
  // Clearing the queue frees the range of "x" on disk. The node in memory is taken out first so
  // that it survives.
  auto inMemory = queue.PopHead();
  queue.Clear();
  queue.AppendNode(std::move(inMemory));

  EXPECT_EQ(OnFullDisk([&] { return AddText(queue, "lost", 1, 2); }), kDiskFull);
  const auto createNode = [&] {
    HRESULT hr = S_OK;
    return queue.CreateNode(1, 1, 0, nullptr, 4, 4, 0, &hr) ? S_OK : hr;
  };
  EXPECT_EQ(OnFullDisk(createNode), kDiskFull);
  queue.FlushPending();

  // Reserves 20 bytes, so the next 4 fit into the same node and only the write can fail. The node
  // must then hold "kept" and nothing more.
  ASSERT_EQ(AddText(queue, "kept", 0, 0, kNodeAccumulate, 20), S_OK);
  EXPECT_EQ(OnFullDisk([&] { return AddText(queue, "lost", 0, 0, kNodeAccumulate); }), kDiskFull);
  queue.FlushPending();

  uint32_t budget = 100;
  EXPECT_EQ(OnFullDisk([&] { return queue.DumpToDisk(&budget); }), kDiskFull);
  // Nothing was written, so nothing may be taken from the budget, and the 6 bytes of "memory" are
  // still in memory.
  EXPECT_EQ(budget, 100u);
  EXPECT_EQ(store.MemoryUsed(), 6);

  EXPECT_EQ(TakeAll(queue),
            (QueuedNodes{{0, 1, kTimedSync, "memory"}, {1, 0, kNodeAccumulate, "kept"}}));
  store.SetMemoryMode(false);
  EXPECT_TRUE(TemporaryFiles().empty());  // so every range came back
}

}  // namespace

/*
 * Checks a sample queue on its own, without a multiplexer: AddText puts in texts with chosen
 * times, flags and capacities, and TakeAll pops them as nodes that can be compared. The tests
 * settle how arriving times become sorted starts and durations, how data is split or gathered into
 * nodes, and what discarding, dumping and failed allocations leave behind. Where the nodes alone
 * do not tell enough, they also read the memory count of the store or the step count of the queue.
 */
#include "basemux/sample_queue.h"

#include <gtest/gtest.h>

#include "basemux/queued_nodes.h"
#include "basemux/sample_store.h"
#include "basemux/stream_formats.h"
#include "common/result.h"
#include "support/allocation_faults.h"

namespace {

struct SampleQueue : testing::Test {
  // Declared before the queue, so it is destroyed after it, when no node holds a block any more.
  CDiskOrMemoryAllocator store;
  CBaseMuxSampleQueue queue{nullptr, &store};
};

// Times move between nodes, data does not. Arrivals at 0, 40 and 20 give the nodes "0", "1" and
// "2" the starts 0, 20 and 40. A duration reaches to the next start, here 20 and 20, and the last
// node keeps its own 7. Where the distance exceeds 64 bits, as from INT64_MIN to INT64_MAX - 7,
// the duration stays at INT64_MAX.
TEST_F(SampleQueue, SortsStartsWhileDataKeepsItsOrder) {
  const struct {
    std::vector<REFERENCE_TIME> arriving, starts, durations;
  } cases[] = {
      {{10, 10}, {10, 10}, {0, 7}},
      {{0, 40, 20}, {0, 20, 40}, {20, 20, 7}},
      {{0, 9, 1, 3}, {0, 1, 3, 9}, {1, 2, 6, 7}},
      {{8, 5, -1}, {-1, 5, 8}, {6, 3, 7}},
      {{INT64_MAX - 7, INT64_MIN}, {INT64_MIN, INT64_MAX - 7}, {INT64_MAX, 7}},
  };
  for (const auto& c : cases) {
    QueuedNodes expected;
    for (size_t i = 0; i < c.arriving.size(); ++i) {
      ASSERT_EQ(AddText(queue, std::to_string(i), c.arriving[i], c.arriving[i] + 7), S_OK);
      expected.push_back({c.starts[i], c.durations[i], kTimedSync, std::to_string(i)});
    }
    EXPECT_EQ(queue.GetHeadStart(), c.starts.front());
    EXPECT_EQ(queue.GetTailEnd(), c.starts.back() + 7);
    EXPECT_GT(queue.GetSpan(), 0);
    EXPECT_EQ(TakeAll(queue), expected);
  }
}

TEST_F(SampleQueue, SplitsASampleThatExceedsItsNode) {
  const uint32_t flags = kTimedSync | kNodeDiscontinuity;
  // The first node holds 2 bytes and later ones 4, so nine letters become 2 + 4 + 3. Only the
  // first node carries the flags and the duration; the others start at the stop time and last 0.
  EXPECT_EQ(queue.AddSampleData(BytesOfText("abcdefghi"), 100, 130, flags, 2, 4, 0), S_OK);
  EXPECT_EQ(TakeAll(queue),
            (QueuedNodes{{100, 30, flags, "ab"}, {130, 0, 0, "cdef"}, {130, 0, 0, "ghi"}}));
}

TEST_F(SampleQueue, QueuesNothingWithoutDataOrWithoutCapacity) {
  EXPECT_EQ(queue.AddSampleData({}, 0, 1, kTimedSync, 0, 0, 0), S_OK);
  EXPECT_EQ(queue.AddSampleData(BytesOfText("a"), 0, 1, kTimedSync, 0, 1, 0), E_INVALIDARG);
  EXPECT_TRUE(queue.IsEmpty());
}

TEST_F(SampleQueue, AccumulatesUntilANodeIsFullOrASyncPointArrives) {
  constexpr uint32_t kOther = kNodeTimeValid | kNodeAccumulate;
  constexpr uint32_t kSync = kOther | kNodeSyncPoint;
  AddText(queue, "a", 0, 10, kSync, 4);
  AddText(queue, "b", 10, 20, kOther, 4);
  // Gathered data stays pending and does not count as queued.
  EXPECT_TRUE(queue.IsEmpty());
  // The sync point closes "ab" with room to spare, and its start of 20 ends that node. Of "fg"
  // only the "f" still fits behind "cde"; the "g" opens a node at 40, the end of its sample, with
  // neither a valid time nor a sync point.
  AddText(queue, "cde", 20, 30, kSync, 4);
  AddText(queue, "fg", 30, 40, kOther, 4);
  EXPECT_EQ(queue.GetCount(), 2u);
  queue.FlushPending();
  EXPECT_EQ(
      TakeAll(queue),
      (QueuedNodes{{0, 20, kSync, "ab"}, {20, 20, kSync, "cdef"}, {40, 0, kNodeAccumulate, "g"}}));
}

TEST_F(SampleQueue, TimesAudioByItsBytesFromTheFirstStart) {
  constexpr uint32_t kFlags = kNodeByteTiming | kNodeAccumulate;
  queue.SetMediaType(AudioAtRate(3));
  // The first start stands: the later 999 and the times of the samples change nothing. At 3 bytes
  // per second a full node of 4 bytes lasts 13'333'333 units of 100 ns, so the next one starts at
  // 13'333'833.
  for (const REFERENCE_TIME start : {500, 999}) {
    queue.SetNextStart(start);
    AddText(queue, "abc", start, start, kFlags | kTimedSync, 4);
  }
  queue.FlushPending();
  EXPECT_EQ(TakeAll(queue), (QueuedNodes{{500, 13'333'333, kFlags | kTimedSync, "abca"},
                                         {13'333'833, 6'666'666, kFlags | kTimedSync, "bc"}}));

  AddText(queue, "left over", 0, 0, kFlags, 100);
  // Drops the pending text and returns the start to 0 but keeps the rate, so 3 bytes last one
  // second.
  queue.Reset();
  AddText(queue, "abc", 7, 7, kNodeByteTiming);
  EXPECT_EQ(TakeAll(queue), (QueuedNodes{{0, 10'000'000, kNodeByteTiming | kTimedSync, "abc"}}));
}

TEST_F(SampleQueue, CreatesNodesFromDataOrZerosAndUnlinksAnyOfThem) {
  HRESULT hr = S_OK;
  queue.CreateNode(0, 1, 0, Hex("'ab'").data(), 2, 0, 0, &hr);
  // Without data the node is filled with zeros. Its start of 5 stretches the first node from 1 to
  // 5, and unlinking it later does not stretch that node on to 9.
  auto* middle = queue.CreateNode(5, 1, 0, nullptr, 3, 8, 42, &hr);
  queue.CreateNode(9, 1, 0, Hex("'c'").data(), 1, 1, 0, &hr);
  ASSERT_EQ(hr, S_OK);
  EXPECT_EQ(middle->Capacity(), 8u);
  EXPECT_EQ(middle->UserValue(), 42u);
  EXPECT_EQ(Describe(*queue.Unlink(middle)), (QueuedNode{5, 4, 0, std::string(3, '\0')}));
  EXPECT_EQ(TakeAll(queue), (QueuedNodes{{0, 5, 0, "ab"}, {9, 1, 0, "c"}}));
}

TEST_F(SampleQueue, DiscardsNodesThatEndBeforeATime) {
  AddText(queue, "a", 0, 99);
  AddText(queue, "b", 99, 100);
  // The answer tells whether nodes are left. "b" ends exactly at 100 and stays; a limit of 101
  // removes it as well.
  EXPECT_TRUE(queue.DiscardBefore(100));
  EXPECT_EQ(queue.GetHeadStart(), 99);
  EXPECT_FALSE(queue.DiscardBefore(101));
  EXPECT_EQ(store.MemoryUsed(), 0);
}

TEST_F(SampleQueue, DumpsTheNewestDataWithinTheBudget) {
  for (const char* text : {"a", "b", "c"}) AddText(queue, text, 0, 0, kTimedSync, 10);
  AddText(queue, "d", 0, 0, kTimedSync | kNodeAccumulate, 10);
  // Budgets count capacity, and the pending node is the newest. 20 covers "d" and "c"; 1 still
  // moves the whole of "b" and ends at 0, not below.
  for (uint32_t budget : {20, 1}) {
    ASSERT_EQ(queue.DumpToDisk(&budget), S_OK);
    EXPECT_EQ(budget, 0u);
  }
  EXPECT_EQ(store.MemoryUsed(), 10);
  // The pending node is on disk by now and must still take more data there.
  AddText(queue, "e", 0, 0, kNodeAccumulate, 10);
  queue.FlushPending();
  for (const std::string text : {"a", "b", "c", "de"}) {
    const auto node = queue.PopHead();
    EXPECT_EQ(node->Block().InMemory(), text == "a");
    EXPECT_EQ(Describe(*node).data, text);
  }
}

TEST_F(SampleQueue, AnswersAFailedAllocationAndStaysUsable) {
  {
    const AllocationFault fault(0);
    EXPECT_EQ(AddText(queue, "lost", 0, 1), E_OUTOFMEMORY);
  }
  {
    const AllocationFault fault(1);
    // A fault at this later allocation loses nothing: both pieces are queued, and the answer is a
    // success code that reports low memory.
    EXPECT_EQ(AddText(queue, "split", 1, 2, kTimedSync, 3), QXMM_S_LOW_MEMORY_MODE);
  }
  EXPECT_EQ(TakeAll(queue), (QueuedNodes{{1, 1, kTimedSync, "spl"}, {2, 0, 0, "it"}}));
}

// Scanning for readiness would take minutes, which the steps show after a few nodes, and deleting
// recursively would overflow the stack.
TEST_F(SampleQueue, StaysFastWhenItGrowsVeryLong) {
  queue.SetMediaType(VideoAtRate(0));
  for (uint64_t i = 0; i < 300'000; ++i) {
    // Only the first picture is a sync point, so the queue never becomes ready, however often it
    // is asked. The nodes stay queued for the fixture to delete.
    ASSERT_EQ(AddText(queue, "p", i, i + 1, i == 0 ? kTimedSync : kNodeTimeValid), S_OK);
    ASSERT_FALSE(queue.IsReady(false));
    ASSERT_LE(queue.StepsTaken(), 2 * (i + 1)) << i;
  }
}

}  // namespace

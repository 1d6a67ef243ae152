/*
 * Drives the scheduler of the multiplexer without a graph: tests fill the queues of alternative
 * inputs directly, and Write returns the resulting chunks as a text such as "[abc][123]". They
 * settle when inputs are ready, which one goes first, and what holding, failures and flushing do.
 * Without flushing, one input that is not ready keeps back the others too.
 */
#include <gtest/gtest.h>

#include "basemux/recording_mux.h"
#include "basemux/stream_formats.h"

namespace {

// 0.1 s in units of 100 ns.
constexpr REFERENCE_TIME kTenth = 1'000'000;

struct Scheduler : testing::Test {
  CBaseMuxSampleQueue& AddAudio() { return mux.AddAltInput(AudioAtRate(0)).Queue(); }
  CBaseMuxSampleQueue& AddVideo() { return mux.AddAltInput(VideoAtRate(0)).Queue(); }

  // Queues one node of 0.1 s for each letter. Capitals are sync points.
  static void Add(CBaseMuxSampleQueue& queue, std::string_view letters, REFERENCE_TIME start = 0) {
    for (const char& letter : letters) {
      AddText(queue, {&letter, 1}, start, start + kTenth,
              isupper(letter) ? kTimedSync : kNodeTimeValid);
      start += kTenth;
    }
  }

  std::string Write(bool flushing) {
    EXPECT_EQ(mux.WriteQueuedSamples(flushing), S_OK);
    // Empties the text, so each call shows only the chunks it wrote itself.
    return std::exchange(mux.chunks, {});
  }

  RecordingMux mux;
};

TEST_F(Scheduler, InterleavesChunksByStartAndGivesTiesToTheEarlierInput) {
  Add(AddAudio(), "abcdefgh");
  Add(AddAudio(), "1234567");
  Add(AddAudio(), "uvwxyz0", -1);
  // The third input starts 100 ns early and leads each round. After two rounds none has 0.3 s
  // left, so "gh", "7" and "0" wait for the flush.
  EXPECT_EQ(Write(false), "[uvw][abc][123][xyz][def][456]");
  EXPECT_EQ(Write(true), "[0][gh][7]");
}

TEST_F(Scheduler, WaitsForAFullSpanAndWritesALongNodeAlone) {
  auto& queue = AddAudio();
  // One unit short of 0.3 s, the span that makes audio ready.
  AddText(queue, "a", 0, 3 * kTenth - 1);
  EXPECT_EQ(Write(false), "");
  AddText(queue, "b", 3 * kTenth - 1, 3 * kTenth);
  EXPECT_EQ(Write(false), "[ab]");
  // Lasts 0.5 s, more than a chunk spans, and so gets a chunk of its own.
  AddText(queue, "c", 3 * kTenth, 8 * kTenth);
  AddText(queue, "d", 8 * kTenth, 0);
  EXPECT_EQ(Write(false), "");
  AddText(queue, "e", 0, 0, kNodeAccumulate, 10);
  EXPECT_EQ(Write(true), "[c][d][e]");
}

TEST_F(Scheduler, WaitsForEveryInputAndForTwoSyncPointsOfVideo) {
  Add(AddAudio(), "123456");
  auto& video = AddVideo();
  EXPECT_EQ(Write(false), "");
  Add(video, "Ipppp");
  // 0.5 s of video is long enough but has one sync point. "J" brings the second; once "Ipp" is
  // written, only "J" is left and both inputs wait again.
  EXPECT_EQ(Write(false), "");
  Add(video, "J", 5 * kTenth);
  EXPECT_EQ(Write(false), "[123][Ipp]");
  EXPECT_EQ(Write(true), "[456][ppJ]");
}

TEST_F(Scheduler, WritesVideoThatIsInOrderUpToItsLastNode) {
  Add(AddVideo(), "ABC");
  EXPECT_EQ(Write(false), "[ABC]");
}

// Groups shorter than a chunk let the writing catch up with pictures that are still being sorted.
TEST_F(Scheduler, HandsOutReorderedVideoOnlyWithItsFinalStarts) {
  auto& video = AddVideo();
  // The frames of a group, in decoding order.
  const std::vector<int> groups[] = {{2, 0, 1}, {0, 4, 2, 1, 3}, {0, 8, 4, 2, 1, 3, 6, 5, 7}};
  for (const auto& group : groups) {
    for (REFERENCE_TIME frame = 100'000; frame <= kTenth; frame += 50'000) {
      video.Reset();
      const int size = group.size();
      for (int i = 0; i < 20 * size; ++i) {
        // The start of the group plus the place of the frame in it: with groups of 3, i = 4 gives
        // 3 + 0.
        const REFERENCE_TIME start = (i / size * size + group[i % size]) * frame;
        AddText(video, "v", start, start + frame, i % size ? kNodeTimeValid : kTimedSync);
        Write(false);
      }
      Write(true);
      const QueuedNodes nodes = std::exchange(mux.written[video.Owner()], {});
      ASSERT_EQ(std::ssize(nodes), 20 * size);
      // A node that leaves too early would show the start it arrived with. In the group 2, 0, 1
      // the first node arrives with 2 frames and must leave with 0.
      for (int i = 0; i < 20 * size; ++i) ASSERT_EQ(nodes[i].start, i * frame) << size;
    }
  }
}

TEST_F(Scheduler, StopsForAHeldQueueUnlessHoldingEmptiedIt) {
  auto& audio = AddAudio();
  Add(audio, "123");
  Add(AddVideo(), "IJK", 10 * kTenth);
  mux.hold = [&](CBaseMuxSampleQueue& queue) { return &queue == &audio; };
  EXPECT_EQ(Write(true), "");
  // Discards what ends before 1 s. That empties the audio, which is then passed over although it
  // is held, while the video keeps its nodes and is not held.
  mux.hold = [&](CBaseMuxSampleQueue& queue) { return !queue.DiscardBefore(10 * kTenth); };
  EXPECT_EQ(Write(true), "[IJK]");
}

TEST_F(Scheduler, EndsAtAFailureAndKeepsTheRestQueued) {
  Add(AddAudio(), "abcd");
  mux.failing = "b";
  EXPECT_EQ(mux.WriteQueuedSamples(false), E_ABORT);
  // The chunk that failed gets no end, hence the open bracket. "b" has left the queue all the same
  // and is not written again.
  EXPECT_EQ(Write(true), "[ab[cd]");
}

TEST_F(Scheduler, FlushesEveryNodePastAFailureAndAnswersIt) {
  Add(AddAudio(), "abcdefg");
  mux.failing = "b";
  EXPECT_EQ(mux.WriteQueuedSamples(true), E_ABORT);
  // When flushing, the failure neither cuts the chunk short nor stops the later ones; it only
  // becomes the final answer.
  EXPECT_EQ(mux.chunks, "[abc][def][g]");
}

TEST_F(Scheduler, WritesEverythingWhateverTheTimes) {
  auto& queue = AddAudio();
  constexpr REFERENCE_TIME kTimes[] = {INT64_MAX, INT64_MIN, 0, INT64_MIN + 1, INT64_MAX - 1};
  for (const REFERENCE_TIME start : kTimes) {
    for (const REFERENCE_TIME stop : kTimes) {
      ASSERT_EQ(AddText(queue, "ab", start, stop, kTimedSync, 1), S_OK);
      Write(false);
    }
  }
  Write(true);
  // 5 starts times 5 stops, with two nodes of one byte each: no node may get lost when differences
  // of times exceed 64 bits.
  EXPECT_EQ(mux.written[queue.Owner()].size(), 50u);
}

TEST_F(Scheduler, SharesTheDumpBudgetAmongTheInputsInOrder) {
  auto& first = AddAudio();
  auto& second = AddAudio();
  Add(first, "ab");
  Add(second, "12");
  // Both bytes of the first input go, then one of the second, its newest: "2" moves to disk and
  // "1" stays in memory.
  EXPECT_EQ(mux.DumpSamplesToDisk(3), S_OK);
  EXPECT_EQ(mux.SampleStore().MemoryUsed(), 1);
  EXPECT_TRUE(second.PopHead()->Block().InMemory());
  EXPECT_EQ(Write(true), "[ab][2]");
}

}  // namespace

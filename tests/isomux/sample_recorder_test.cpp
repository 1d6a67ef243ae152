// A file is finished even after a failure, so the tables must agree whatever was refused.

#include "isomux/sample_recorder.h"

#include <gtest/gtest.h>

#include "support/box_finder.h"
#include "support/memory_box_stream.h"

namespace {

using Words = std::vector<uint32_t>;

uint32_t SamplesInRuns(const Words& table) {
  uint32_t count = 0;
  for (size_t i = 2; i < table.size(); i += 2) count += table[i];
  return count;
}

TEST(SampleRecorder, LeavesNoRowOfASampleThatMemoryHadNoRoomFor) {
  for (size_t index = 0;; ++index) {
    CSampleTableBox tables;
    CSampleRecorder recorder(&tables,
                             {.timescale = 1'000, .compositionOffsets = true, .syncSamples = true});
    const AllocationFault fault(index);
    uint32_t count = 0;
    Words syncSamples = {};
    for (uint32_t i = 0; i < 9; ++i) {
      const TrackSample sample = {i * 400'000, 400'000, 10, i % 3 == 0, PictureType(1 + i % 3)};
      if (FAILED(recorder.Record(sample, 10 * count, false))) continue;
      const AllocationFaultPause pause;
      ++count;
      if (sample.isSyncPoint) syncSamples.push_back(count);
    }
    const AllocationFaultPause pause;
    ASSERT_EQ(recorder.Finish(), S_OK);

    SCOPED_TRACE(index);
    const Bytes bytes = Written(tables);
    EXPECT_EQ(BoxWords(bytes, "stbl/stsz").at(2), count);
    EXPECT_EQ(SamplesInRuns(BoxWords(bytes, "stbl/stts")), count);
    EXPECT_EQ(SamplesInRuns(BoxWords(bytes, "stbl/ctts")), count);
    const Words syncTable = BoxWords(bytes, "stbl/stss");
    EXPECT_EQ(Words(syncTable.begin() + 2, syncTable.end()), syncSamples);
    if (!fault.Struck()) break;
  }
}

TEST(SampleRecorder, LeavesNoRowOfPcmThatTheTablesCannotCount) {
  CSampleTableBox tables;
  CSampleRecorder recorder(&tables, {.timescale = 8'000, .syncSamples = true, .pcmFrameSize = 1});
  ASSERT_EQ(recorder.Record({.size = UINT32_MAX - 1}, 0, true), S_OK);
  EXPECT_EQ(recorder.Record({.start = 1, .size = 2}, UINT32_MAX - 1, true), kTooManySamples);
  ASSERT_EQ(recorder.Finish(), S_OK);
  const Bytes bytes = Written(tables);
  EXPECT_EQ(BoxWords(bytes, "stbl/stts"), (Words{0, 1, UINT32_MAX - 1, 1}));
  EXPECT_EQ(BoxWords(bytes, "stbl/stss"), (Words{0, 1, 1}));
}

}  // namespace

/*
 * Fills the sample tables through their Add methods and reads the written boxes back as 32-bit
 * words. The first word of each expected list is the version and flags; sizes, counts and rows
 * follow. The cases aim at the points where a table changes form or reaches its limit.
 */
#include "isomux/boxes/sample_tables.h"

#include "support/box_finder.h"
#include "support/memory_box_stream.h"

namespace {

using Words = std::vector<uint32_t>;

TEST(SegmentedArray, GoesOnInANewSegmentWhenOneCannotGrow) {
  CSegmentedArray<uint32_t> array;
  for (uint32_t value = 0; value < 20; ++value) {
    // The first allocation made while adding 8 fails, yet Add has to succeed, by opening a second
    // segment. The reads and the removal below then work across both.
    const AllocationFault fault(value == 8 ? 0 : SIZE_MAX);
    ASSERT_TRUE(array.Add(value));
  }
  ASSERT_EQ(array.GetSegments().size(), 2u);

  EXPECT_TRUE(array.RemoveAt(3));
  EXPECT_FALSE(array.RemoveAt(19));
  EXPECT_EQ(array.GetPointer(-1), nullptr);
  ASSERT_EQ(array.GetCount(), 19);
  for (uint32_t i = 0; i < 19; ++i) EXPECT_EQ(array.GetAt(i), i < 3 ? i : i + 1);
}

// For PCM the deltas are summed into the count of a row whose delta is 1: 1024, 1024 and 512 give
// 2560. 0xFFFFFFF0 and 0xF fill the 32 bits exactly, so the next value opens a new row.
TEST(TimeToSampleBox, MergesEqualDurationsAndCountsPcmFrames) {
  const struct {
    bool pcm;
    Words values, words;
  } cases[] = {
      {false, {3000, 3000, 3003, 3000}, {0, 3, 2, 3000, 1, 3003, 1, 3000}},
      {true, {1024, 1024, 512}, {0, 1, 2560, 1}},
      {true, {0xFFFFFFF0, 0xF, 1, 2}, {0, 2, 0xFFFFFFFF, 1, 3, 1}},
  };
  for (const auto& c : cases) {
    CTimeToSampleBox box;
    if (c.pcm) box.SetConstantDelta();
    for (const uint32_t value : c.values) EXPECT_EQ(box.AddDelta(value), S_OK);
    EXPECT_EQ(BoxWords(Written(box), "stts"), c.words);
  }
}

// For PCM the size field is 1 and the count is in frames, rounded down: 8,198 bytes at 4 each give
// 2049. A negative frame size works like zero, and the sizes are listed.
TEST(SampleSizeBox, ListsSizesOrCountsWholePcmFrames) {
  const struct {
    int32_t frameBytes;
    Words sizes, words;
  } cases[] = {
      {0, {7, 7, 0}, {0, 0, 3, 7, 7, 0}},
      {-4, {8}, {0, 0, 1, 8}},
      {4, {4096, 4096, 6}, {0, 1, 2049}},
      {4, {}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    CSampleSizeBox box;
    box.SetConstantSize(c.frameBytes);
    for (const uint32_t size : c.sizes) EXPECT_EQ(box.AddSampleSize(size), S_OK);
    EXPECT_EQ(BoxWords(Written(box), "stsz"), c.words);
  }
}

TEST(SampleSizeBox, RefusesMoreFramesThanItCanCount) {
  CSampleSizeBox box;
  box.SetConstantSize(1);
  EXPECT_EQ(box.AddSampleSize(0xFFFFFFFE), S_OK);
  EXPECT_EQ(box.AddSampleSize(2), kTooManySamples);
  EXPECT_EQ(box.AddSampleSize(1), S_OK);
  EXPECT_EQ(box.GetSampleCount(), 0xFFFFFFFF);
}

TEST(SampleToChunkBox, StartsAnEntryOnlyWhenTheSamplesPerChunkChange) {
  CSampleToChunkBox box;
  // A new description index alone starts no row: chunk 2 is folded into the row of chunk 1.
  const uint32_t chunks[][3] = {{1, 10, 1}, {2, 10, 2}, {3, 7, 1}, {4, 10, 2}};
  for (const auto& chunk : chunks) EXPECT_EQ(box.AddChunk(chunk[0], chunk[1], chunk[2]), S_OK);
  EXPECT_EQ(BoxWords(Written(box), "stsc"), (Words{0, 3, 1, 10, 1, 3, 7, 1, 4, 10, 2}));
}

TEST(ChunkOffsetBox, Has64BitOffsetsOnlyWhileTheBaseMakesOneNeedThem) {
  CChunkOffsetBox box;
  box.SetBaseOffset(1ull << 40);
  EXPECT_EQ(BoxWords(Written(box), "stco"), (Words{0, 0}));

  EXPECT_EQ(box.AddChunkOffset(0xFFFFFE00), S_OK);
  // The offset of 0 comes last, so the choice of format has to rest on the largest one: 0xFFFFFE00
  // + 512 is 2^32, while with 511 it still fits.
  EXPECT_EQ(box.AddChunkOffset(0), S_OK);
  box.SetBaseOffset(512);
  EXPECT_EQ(BoxWords(Written(box), "co64"), (Words{0, 2, 1, 0, 0, 512}));
  box.SetBaseOffset(511);
  EXPECT_EQ(BoxWords(Written(box), "stco"), (Words{0, 2, 0xFFFFFFFF, 511}));
}

TEST(CompositionTimeToSampleBox, IsAbsentUntilInUseAndIgnoresMissingEntries) {
  CCompositionTimeToSampleBox box;
  EXPECT_EQ(box.IncrementLastCount(), S_OK);
  EXPECT_EQ(box.AddEntry(5), S_OK);
  EXPECT_EQ(box.SetOffset(1, 9), S_OK);
  EXPECT_EQ(Written(box), Bytes());
  box.SetInUse();
  EXPECT_EQ(BoxWords(Written(box), "ctts"), (Words{0, 1, 1, 5}));
}

TEST(SampleTables, WriteLongTablesInOrderAndInFewPieces) {
  constexpr uint32_t kRows = 50'000;
  CSampleToChunkBox box;
  Words expected = {0, kRows};
  for (uint32_t chunk = 1; chunk <= kRows; ++chunk) {
    // chunk % 7 differs from one chunk to the next, so no rows merge.
    ASSERT_EQ(box.AddChunk(chunk, chunk % 7, 1), S_OK);
    expected.insert(expected.end(), {chunk, chunk % 7, 1});
  }
  MemoryBoxStream stream;
  EXPECT_EQ(box.Write(&stream), S_OK);
  EXPECT_EQ(BoxWords(stream.bytes, "stsc"), expected);
  EXPECT_LT(stream.writeCount, kRows / 100);
}

}  // namespace

/*
 * Checks the allocator that hands out ranges of a temporary file, the transfers to and from that
 * file, and the list of gaps. A plain text model goes through the same random steps as the
 * allocator, and both must agree on offsets, gaps and shrinking after each step. The remaining
 * tests cover the life of the file on disk, long transfers with their failures, and the cost of a
 * very long list, counted in steps instead of time.
 */
#include "basemux/spill_file.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>

#include "common/result.h"
#include "support/scratch.h"
#include "support/test_sink.h"

namespace {

DISKITEM Alloc(CDiskAllocator& file, uint32_t size) {
  DISKITEM range;
  EXPECT_EQ(file.Alloc(&range, size), S_OK);
  return range;
}

// The file as a text with a character for each byte: '#' in use, '.' free.
struct FileModel {
  size_t Alloc(size_t size) {
    // Takes the first gap that is large enough. The dots added for the search make sure of a match
    // and let a gap at the end grow: in "##." a size of 2 gets offset 2 and lengthens the file by
    // one.
    const size_t offset = (bytes + std::string(size, '.')).find(std::string(size, '.'));
    bytes.replace(offset, size, size, '#');
    return offset;
  }
  void Free(DISKITEM range) { bytes.replace(range.offset, range.size, range.size, '.'); }
  bool Shrink() {
    // An empty file counts as shrunk, as it does for ShrinkTempFile.
    const bool shrinks = bytes.empty() || bytes.back() == '.';
    // Without a '#' the search answers npos, and adding 1 wraps it to 0, which erases everything.
    bytes.erase(bytes.find_last_of('#') + 1);
    return shrinks;
  }
  int Gaps() const {
    int gaps = 0;
    // Counts the last byte of each gap. Behind the final character a string reads as NUL, so a gap
    // at the end counts too.
    for (size_t i = 0; i < bytes.size(); ++i) gaps += bytes[i] == '.' && bytes[i + 1] != '.';
    return gaps;
  }

  std::string bytes;
};

TEST(SpillFile, AgreesWithASimpleModelOverRandomAllocationsAndFrees) {
  CDiskAllocator file;
  FileModel model;
  std::vector<DISKITEM> live;
  // A constant seed repeats the same steps in each run, so the step number in a failure can be
  // reached again.
  std::mt19937 random(1);
  for (int step = 0; step < 6000; ++step) {
    const unsigned allocChance = step / 500 % 2 ? 35 : 60;  // the file fills and empties in turn
    if (random() % 25 == 0) {
      ASSERT_EQ(file.ShrinkTempFile(), model.Shrink() ? 1 : 0) << step;
    } else if (live.empty() || random() % 100 < allocChance) {
      const uint32_t size = 1 + random() % 12;
      live.push_back(Alloc(file, size));
      ASSERT_EQ(live.back().offset, model.Alloc(size)) << step;
      ASSERT_EQ(live.back().size, size);
    } else {
      // Moves a random range to the back, where it can be removed without shifting the others.
      std::swap(live[random() % live.size()], live.back());
      ASSERT_EQ(file.Free(live.back()), S_OK);
      model.Free(live.back());
      live.pop_back();
    }
    // The model sees touching free ranges as one gap, so this fails if the allocator does not
    // merge them.
    ASSERT_EQ(file.GetFreeCount(), model.Gaps()) << step;
    ASSERT_EQ(file.GetLiveCount(), std::ssize(live));
  }
}

TEST(SpillFile, ExistsOnlyWhileItIsNeeded) {
  {
    CDiskAllocator file;
    EXPECT_TRUE(TemporaryFiles().empty());
    const DISKITEM first = Alloc(file, 1000);
    const DISKITEM second = Alloc(file, 500);
    ASSERT_EQ(TemporaryFiles().size(), 1u);
    EXPECT_TRUE(TemporaryFiles()[0].starts_with("QBu"));

    Bytes byte(1);
    file.Free(second);
    // Freeing alone does not shorten the file; the byte is still there until the shrink cuts the
    // file to 1000 bytes.
    EXPECT_EQ(file.Read(1000, byte), S_OK);
    EXPECT_EQ(file.ShrinkTempFile(), 1);
    EXPECT_EQ(file.Read(1000, byte), kShortRead);
    EXPECT_EQ(file.Read(999, byte), S_OK);

    file.Free(first);
    // With no range left in use the file itself goes, and the next allocation begins again at 0.
    EXPECT_EQ(file.ShrinkTempFile(), 1);
    EXPECT_TRUE(TemporaryFiles().empty());
    EXPECT_EQ(Alloc(file, 10).offset, 0u);
  }
  // The destructor removes the file even though a range of 10 bytes was still in use.
  EXPECT_TRUE(TemporaryFiles().empty());
}

TEST(SpillFile, FillsAndCopiesRangesOfManyPieces) {
  CDiskAllocator file;
  Alloc(file, 200'000);
  Bytes expected = Noise(200'000, 1);
  ASSERT_EQ(file.Write(0, expected), S_OK);
  ASSERT_EQ(file.ZeroFill(100, 0xAB, 70'001), S_OK);
  std::fill_n(expected.begin() + 100, 70'001, 0xAB);

  const std::string path = ScratchPath("copy");
  UniqueHandle copy(
      CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  EXPECT_EQ(file.CopyToFile(copy.Get(), 0, 7), S_OK);
  EXPECT_EQ(file.CopyToFile(copy.Get(), 7, 199'993), S_OK);
  // Only one byte is left at this offset. The comparison below also shows that the failed copy
  // added nothing.
  EXPECT_EQ(file.CopyToFile(copy.Get(), 199'999, 2), kShortRead);
  copy.Reset();
  EXPECT_EQ(LoadFile(path), expected);

  const auto sink = MakeComObject<TestSink>();
  const auto stream = ComQuery<IStream>(static_cast<IPin*>(sink->Input()));
  EXPECT_EQ(file.CopyToStream(stream.Get(), 0, 200'000), S_OK);
  EXPECT_EQ(sink->Contents(), expected);
  sink->FailOperationsFrom(0);
  EXPECT_EQ(file.CopyToStream(stream.Get(), 0, 1), STG_E_MEDIUMFULL);
}

// A list that is searched or shifted from its start would take minutes, which the steps show after
// a few hundred gaps.
TEST(FreeList, StaysFastWithVeryManyGaps) {
  constexpr uint64_t kGaps = 100'000;
  FreeList gaps;
  // Returns the steps since its previous call, so it has to be asked after each operation that is
  // measured.
  auto stepsOfTheLast = [&gaps, before = uint64_t{0}]() mutable {
    return gaps.StepsTaken() - std::exchange(before, gaps.StepsTaken());
  };
  // A few for each level of a tree that holds the gaps. Each level costs about three: the step down
  // to a child, and the looks at both children that keep the largest gap up to date.
  const auto fewSteps = [&gaps]() -> uint64_t {
    return 48 * std::bit_width(static_cast<uint32_t>(gaps.Count()) + 1);
  };
  for (uint64_t i = 0; i < kGaps; ++i) {
    // Every second byte stays in use, so no gap touches another and the list grows to 100'000
    // entries.
    ASSERT_EQ(gaps.Add({2 * i, 1}), S_OK);
    ASSERT_LE(stepsOfTheLast(), fewSteps()) << i;
  }
  ASSERT_EQ(gaps.Add({2 * kGaps, 2}), S_OK);
  for (uint64_t i = 0; i < kGaps; ++i) {
    // Only the last gap holds 2 bytes, so the search has to pass all the small ones without
    // visiting them. The first count includes the Add above.
    ASSERT_EQ(gaps.FirstFit(2)->offset, 2 * kGaps);
    ASSERT_LE(stepsOfTheLast(), fewSteps()) << i;
  }
  for (uint64_t i = 0; i < kGaps; ++i) {
    // Each byte closes the space between two gaps and joins them, until one gap of 200'002 bytes
    // is left.
    ASSERT_EQ(gaps.Add({2 * i + 1, 1}), S_OK);
    ASSERT_LE(stepsOfTheLast(), fewSteps()) << i;
  }
  EXPECT_EQ(gaps.Count(), 1);
  EXPECT_EQ(gaps.Last()->size, 2 * kGaps + 2);
}

}  // namespace

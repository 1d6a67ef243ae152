/*
 * Reads movies spelled as box text and checks what a track answers about sample positions, times,
 * sync samples and averages. Moov wraps the tables of a case in a one-track movie, TestMovie
 * parses it, and the tests query the trakBox. The boxes number samples and chunks from 1, the
 * lookups number samples from 0. Media times are in units of 1/90,000 second.
 */
#include "common/isoread/spelled_movie.h"

namespace {

std::string Moov(const std::string& tables, const std::string& mediaHeader = "vmhd") {
  return "[moov " + Trak(tables, mediaHeader) + "]";
}

const std::string kTwoChunks = "[stsc #0 #1 #1 #2 #1] [stco #0 #2 #1000 #5000]";

TEST(SampleTable, PlacesSamplesByEveryKindOfTable) {
  // Two samples last 10 and one lasts 5. A fourth sample, beyond these rows, still gets the last
  // delta, hence 25-30 in the first case.
  const std::string times = "[stts #0 #2 #2 #10 #1 #5]";
  const std::pair<std::string, const char*> cases[] = {
      {"[stsz #0 #100 #4]" + kTwoChunks,
       "1000+100@0-10* 1100+100@10-20* 5000+100@20-25* 5100+100@25-30*"},
      {"[stz2 #0 #4 #3 3570] [stss #0 #1 #2]" + kTwoChunks,
       "1000+3@0-10 1003+5@10-20* 5000+7@20-25"},
      {"[stz2 #0 #16 #2 0100 0002]" + kTwoChunks, "1000+256@0-10* 1256+2@10-20*"},
      {"[stsz #0 #0 #3 #1 #2 #3] [stsc #0 #2 #1 #1 #1 #2 #2 #1] [co64 #0 #2 #1 #0 #0 #8]",
       "4294967296+1@0-10* 8+2@10-20* 10+3@20-25*"},
  };
  for (const auto& [tables, samples] : cases) {
    TestMovie movie(Moov(times + tables));
    ASSERT_EQ(movie.result, S_OK) << tables;
    EXPECT_EQ(ListSamples(movie.Track()), samples);
  }
}

TEST(SampleTable, RefusesTablesThatTheirBoxesDoNotHold) {
  // Counts of FFFFFFFF must not wrap when turned into a byte length. The stts rows of FFFFFFFF and
  // 1 samples overflow a 32-bit total, and the stco of 17 bytes has only 16.
  const std::pair<const char*, HRESULT> cases[] = {
      {"[stts #0 FFFFFFFF #1 #1]", STG_E_INVALIDHEADER},
      {"[stsc #0 FFFFFFFF]", STG_E_INVALIDHEADER},
      {"[stsz #0 #0 #2 #1]", STG_E_INVALIDHEADER},
      {"[stz2 #0 #8 FFFFFFFF 01]", STG_E_INVALIDHEADER},
      {"[co64 #0 #1 #1]", STG_E_INVALIDHEADER},
      {"[stsd #0 #1 [avc1 *77]]", STG_E_INVALIDHEADER},
      {"[stz2 #0 #12 #1 0000]", VFW_E_INVALID_FILE_FORMAT},
      {"[stz2 #0 #8 #0]", VFW_E_INVALID_FILE_FORMAT},
      {"[stts #0 #2 FFFFFFFF #1 #1 #1]", VFW_E_INVALID_FILE_FORMAT},
      {"[stss 0000]", VFW_E_INVALID_FILE_FORMAT},
      {"#17 'stco' #0 #0", VFW_E_INVALID_FILE_FORMAT},
      {"[stsd #0 #1 #86 'avc1' *8]", VFW_E_INVALID_FILE_FORMAT},
  };
  for (const auto& [tables, result] : cases)
    EXPECT_EQ(TestMovie(Moov(tables)).result, result) << tables;
}

TEST(SampleTable, AnswersLookupsInTablesThatLeadNowhere) {
  // A first chunk of 2 with a single offset leaves sample 0 without a chunk, which is S_FALSE and
  // not an error.
  const std::pair<const char*, HRESULT> cases[] = {
      {"[stco #0 #1 #8]", E_UNEXPECTED},
      {"[stsc #0 #1 #1 #1 #1] [stco #0 #1 #8]", E_UNEXPECTED},  // no times
      {"[stsc #0 #1 #1 #1 #1]", VFW_E_INVALID_FILE_FORMAT},
      {"[stsc #0 #1 #1 #0 #1] [stco #0 #1 #8]", VFW_E_INVALID_FILE_FORMAT},
      {"[stsc #0 #1 #0 #1 #1] [stco #0 #1 #8]", VFW_E_INVALID_FILE_FORMAT},
      {"[stsc #0 #2 #2 #1 #1 #1 #1 #1] [stco #0 #1 #8]", VFW_E_INVALID_FILE_FORMAT},
      {"[stsc #0 #1 #2 #1 #1] [stco #0 #1 #8]", S_FALSE},
  };
  for (const auto& [tables, result] : cases) {
    TestMovie movie(Moov(std::string("[stsz #0 #1 #1]") + tables));
    SampleInfo info;
    int64_t sample = 0;
    EXPECT_EQ(movie.Track().GetSampleInfo(0, &info), result) << tables;
    EXPECT_EQ(movie.Track().TimeToSampleNumber(0, &sample), E_UNEXPECTED);
    EXPECT_EQ(movie.Track().AverageSampleDuration() + movie.Track().AverageBytesPerSecond() +
                  movie.Track().AverageSampleSize(),
              0);
  }
}

TEST(SampleTable, FindsTheSampleAtATimeInAnyOrder) {
  TestMovie movie(Moov("[stts #0 #2 #10 #1000 #1 #500]"));
  // The first time lies beyond the table: ten samples end at 10000 and the delta of 500 carries
  // on, so 20000 is sample 10 + 10000 / 500 = 30. The next lookup then has to go back.
  const std::pair<int64_t, int64_t> cases[] = {
      {20000, 30}, {9500, 9}, {10000, 10}, {10499, 10}, {0, 0}};
  int64_t sample = 0;
  for (const auto& [time, expected] : cases) {
    ASSERT_EQ(movie.Track().TimeToSampleNumber(time, &sample), S_OK);
    EXPECT_EQ(sample, expected) << time;
  }
  ASSERT_EQ(movie.Track().SampleAtTime(1'000'000, &sample), S_OK);
  EXPECT_EQ(sample, 9);
  REFERENCE_TIME start = 0, stop = 0;
  ASSERT_EQ(movie.Track().SampleTimes(4, &start, &stop), S_OK);
  // The stop equals 444,444 plus one rounded delta of 111,111; 5,000 units converted by themselves
  // would round to 555,556.
  EXPECT_EQ(std::pair(start, stop), std::pair(REFERENCE_TIME{444'444}, REFERENCE_TIME{555'555}));
}

TEST(SampleTable, TurnsADeltaThatWouldGoBelowZeroIntoZeroAndThenIntoOne) {
  TestMovie movie(
      Moov("[stts #0 #2 #2 #-1 #1 #10] [stsz #0 #1 #3] [stsc #0 #1 #1 #3 #1] [stco #0 #1 #0]"));
  // This listing comes before any time lookup and shows the delta of -1 as 0. TimeToSampleNumber
  // then makes it 1 in the track itself, so the second listing differs and the order of calls
  // matters.
  EXPECT_EQ(ListSamples(movie.Track()), "0+1@0-0* 1+1@0-0* 2+1@0-10*");
  int64_t sample = 0;
  ASSERT_EQ(movie.Track().TimeToSampleNumber(1, &sample), S_OK);
  EXPECT_EQ(sample, 1);
  EXPECT_EQ(ListSamples(movie.Track()), "0+1@0-1* 1+1@1-2* 2+1@2-12*");
}

TEST(SampleTable, HasEverySampleASyncSampleWithoutASyncTableAndNoneWithAnEmptyOne) {
  const std::string tables =
      "[stts #0 #1 #3 #10] [stsz #0 #1 #3] [stsc #0 #1 #1 #3 #1]"
      "[stco #0 #1 #0]";
  const struct {
    const char* syncSamples;
    const char* listed;
    HRESULT nextAfterFirst;
  } cases[] = {
      {"", "0+1@0-10* 1+1@10-20* 2+1@20-30*", S_OK},
      {"[stss #0 #0]", "0+1@0-10 1+1@10-20 2+1@20-30", S_FALSE},
      {"[stss #0 #1 #2]", "0+1@0-10 1+1@10-20* 2+1@20-30", S_OK},
  };
  for (const auto& c : cases) {
    TestMovie movie(Moov(tables + c.syncSamples));
    EXPECT_EQ(ListSamples(movie.Track()), c.listed) << c.syncSamples;
    int64_t next = -1;
    // The search includes its starting sample, so the stss entry 2, which is sample 1, is found
    // from 1.
    EXPECT_EQ(movie.Track().NextSyncSample(1, &next), c.nextAfterFirst) << c.syncSamples;
  }
}

TEST(SampleTable, FindsTheNearestSyncSamples) {
  TestMovie movie(Moov("[stts #0 #1 #100 #10] [stss #0 #3 #3 #31 #61]"));
  // A search that returns S_FALSE still sets its output: forwards to the last sync sample, 60, and
  // backwards to sample 0. The AtTime searches take media units, so 450 / 10 is sample 45, between
  // 30 and 60.
  const struct {
    HRESULT (trakBox::*find)(int64_t, int64_t*);
    int64_t from;
    HRESULT result;
    int64_t found;
  } cases[] = {
      {&trakBox::NextSyncSample, 2, S_OK, 2},
      {&trakBox::NextSyncSample, 3, S_OK, 30},
      {&trakBox::NextSyncSample, 70, S_FALSE, 60},
      {&trakBox::PrevSyncSample, 30, S_OK, 30},
      {&trakBox::PrevSyncSample, 29, S_OK, 2},
      {&trakBox::PrevSyncSample, 1, S_FALSE, 0},
      {&trakBox::NextSyncSampleAtTime, 450, S_OK, 60},
      {&trakBox::PrevSyncSampleAtTime, 450, S_OK, 30},
  };
  for (const auto& c : cases) {
    int64_t found = -1;
    EXPECT_EQ((movie.Track().*c.find)(c.from, &found), c.result) << c.from;
    EXPECT_EQ(found, c.found) << c.from;
  }
}

TEST(SampleTable, PresentsEachSampleAfterItsCompositionOffset) {
  // The earliest time need not be that of sample 0: with offsets 20 and 5 and a delta of 10,
  // sample 0 is presented at 20 and sample 1 at 15.
  const struct {
    const char* offsets;
    const char* listed;  // for samples 0 to 4, the last beyond the table
    int64_t earliest;
  } cases[] = {
      {"", "0 0 0 0 0", 0},
      {"[ctts #0 #2 #1 #20 #3 #5]", "20 5 5 5 0", 15},
      {"[ctts 01000000 #2 #1 #5 #3 #-10]", "5 -10 -10 -10 0", 0},
      // Writers store negative offsets under version 0 too.
      {"[ctts #0 #1 #4 #-10]", "-10 -10 -10 -10 0", -10},
      // Samples that the rows do not reach, and a row of none.
      {"[ctts #0 #3 #1 #30 #0 #-99 #1 #25]", "30 25 0 0 0", 20},
      // A table cut short is left out, and the samples read as before.
      {"[ctts #0 #5 #1 #20]", "0 0 0 0 0", 0},
  };
  for (const auto& c : cases) {
    TestMovie movie(Moov(std::string("[stts #0 #1 #4 #10]") + c.offsets));
    trakBox& track = movie.Track();
    std::string listed;
    for (int64_t n = 0; n < 5; ++n) {
      listed += (n ? " " : "") + std::to_string(track.CompositionOffset(n));
    }
    EXPECT_EQ(listed, c.listed) << c.offsets;
    int64_t earliest = -1;
    EXPECT_EQ(track.EarliestPresentationTime(&earliest), S_OK) << c.offsets;
    EXPECT_EQ(earliest, c.earliest) << c.offsets;
  }
  int64_t earliest = -1;
  EXPECT_EQ(TestMovie(Moov("[ctts #0 #1 #1 #20]")).Track().EarliestPresentationTime(&earliest),
            E_UNEXPECTED);
}

TEST(SampleTable, AveragesByTheDominantDeltaWhenThereIsOne) {
  // The two rows of 3003 add up to 8 of 13 samples and beat the longer row of 900. Five of ten
  // samples are enough for 900 to count. Four single deltas give the mean instead: 900 / 4 = 225,
  // or 25,000.
  const std::pair<const char*, REFERENCE_TIME> cases[] = {
      {"#3 #4 #3003 #5 #900 #4 #3003", 333'666},
      {"#2 #5 #900 #5 #450", 100'000},
      {"#4 #1 #90 #1 #180 #1 #270 #1 #360", 25'000},
  };
  for (const auto& [rows, duration] : cases) {
    TestMovie movie(Moov(std::string("[stts #0 ") + rows + "]"));
    EXPECT_EQ(movie.Track().AverageSampleDuration(), duration) << rows;
  }
}

TEST(SampleTable, ConvertsTimesWithoutOverflow) {
  TestMovie movie(Moov(""));
  const trakBox& track = movie.Track();
  // Results round to the nearest unit, so 90,000.504 becomes 90,001 and 555.56 becomes 556.
  EXPECT_EQ(track.ToMediaUnits(10'000'056), 90'001);
  EXPECT_EQ(track.ToReferenceTime(5), 556);
  // Time multiplied by timescale no longer fits in 64 bits here, but the last digit must still be
  // exact.
  EXPECT_EQ(track.ToMediaUnits(9'000'000'000'000'000'056), 81'000'000'000'000'001);
  EXPECT_EQ(track.ToReferenceTime(81'000'000'000'000'005), 9'000'000'000'000'000'556);
  EXPECT_EQ(track.ToReferenceTime(INT64_MAX), INT64_MAX);
  EXPECT_EQ(trakBox(nullptr).ToReferenceTime(5), 0);
}

TEST(SampleTable, CountsPcmSizesInBytesAndReadsThemByTheChunk) {
  // Two channels of 16 bits make a frame of 4 bytes. A size of 1 for a delta of 1 counts frames
  // and becomes 4 bytes, while 40 for a delta of 10 is in bytes already. Where stsz gives one
  // common size, the two samples of a chunk come as one: 2 * 4 = 8 or 2 * 40 = 80.
  const struct {
    const char* type;
    const char* tables;
    uint32_t flags, largest;
    const char* samples;
  } cases[] = {
      {"twos", "[stts #0 #1 #4 #1] [stsz #0 #1 #4]", 3, 8, "1000+8@0-2* 5000+8@2-4*"},
      {"sowt", "[stts #0 #1 #2 #1] [stsz #0 #0 #2 #1 #1]", 0, 4, "1000+4@0-1* 1004+4@1-2*"},
      // Sizes that count bytes already.
      {"sowt", "[stts #0 #2 #1 #10 #1 #5] [stsz #0 #0 #2 #40 #20]", 0, 40,
       "1000+40@0-10* 1040+20@10-15*"},
      {"sowt", "[stts #0 #1 #4 #10] [stsz #0 #40 #4]", 1, 80, "1000+80@0-20* 5000+80@20-40*"},
  };
  for (const auto& c : cases) {
    TestMovie movie(
        Moov("[stsd #0 #1 " + AudioEntry(c.type, "0002 0010", 48000) + "]" + c.tables + kTwoChunks,
             "smhd"));
    EXPECT_EQ(movie.Track().PcmFlags(), c.flags);
    EXPECT_EQ(movie.Track().MaxSampleSize(), c.largest);
    EXPECT_EQ(ListSamples(movie.Track()), c.samples);
  }
}

// Any quadratic step would make this run for many minutes.
TEST(SampleTable, GoesThroughOneHugeChunkOfDistinctDeltasInBothDirections) {
  // The counts spelled out in the tables below repeat this number and must change with it.
  constexpr int64_t kCount = 300'000;
  std::string times, sizes;
  for (int64_t n = 0; n < kCount; ++n) {
    times += "#1#" + std::to_string(n + 1);
    sizes += "#2";
  }
  TestMovie movie(Moov("[stts #0 #300000" + times + "] [stsz #0 #0 #300000" + sizes +
                       "] [stsc #0 #1 #1 #300000 #1] [stco #0 #1 #0]"));
  for (int64_t step = 0; step < 2 * kCount; ++step) {
    // Goes up to sample 299,999 and down again: step 300,000 gives 600,000 - 1 - 300,000, the last
    // sample once more.
    const int64_t n = step < kCount ? step : 2 * kCount - 1 - step;
    SampleInfo info;
    ASSERT_TRUE(movie.Track().GetSampleInfo(n, &info) == S_OK &&
                info.offset == static_cast<uint64_t>(2 * n) && info.start == n * (n + 1) / 2)
        << n;
  }
}

}  // namespace

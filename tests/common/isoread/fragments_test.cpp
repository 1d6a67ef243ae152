/*
 * Checks how a track builds its sample table from movie fragments, using tiny files spelled as
 * text. Fragmented() puts a movie box of two tracks and a filler box before the fragments, so that
 * these start at a known byte, and TestMovie parses the result. A test then reads on or seeks, and
 * compares the table with a string worked out by hand, in which 2100+1@0-7* is a sync sample of
 * one byte at offset 2100 that lasts from 0 to 7. What has been read stays in the track, so the
 * order of the calls within a test matters.
 */
#include "common/isoread/spelled_movie.h"

namespace {

// Two tracks whose samples default to 10 units, and to 3 and 5 bytes. The fragments start at 2000.
std::string Fragmented(const std::string& fragments, const std::string& tables = "") {
  // In these spellings # starts a four-byte number in decimal, bare digits are bytes in
  // hexadecimal, and * gives a count of filler bytes. The 10 in each 'trex' is the default
  // duration and the 3 or 5 after it the default size.
  const std::string moov = "[moov " + Trak(tables) + Trak("", "smhd", 2) +
                           "[mvex [trex #0 #1 #1 #10 #3 #0] [trex #0 #2 #1 #10 #5 #0]]]";
  // The 8 is the header of the 'free' box itself. The subtraction is unsigned, so the movie box
  // must stay within 1992 bytes; larger tables would wrap it round to a huge filler.
  return moov + "[free *" + std::to_string(2000 - 8 - Boxes(moov).size()) + "]" + fragments;
}

// No table reaches sample INT64_MAX, so the scan runs to the end of the file and has to answer
// S_FALSE there. A failure on the way shows up here and not as a puzzling difference in the list.
std::string ListAll(trakBox& track) {
  EXPECT_EQ(track.ReadFragmentsUntilSample(INT64_MAX), S_FALSE);
  return ListSamples(track);
}

TEST(Fragments, PlaceAndTimeTheSamplesOfEachRun) {
  // In the first case the fragment starts at 2000 and the run's offset is 100, so the data begins
  // at 2100 and moves on by sizes 1, 2 and 3. In the second the base is 500: offsets 10 and -20
  // give 510 and 480, the empty run adds nothing, and the last run follows at 480 + 3 = 483.
  const std::pair<const char*, const char*> cases[] = {
      // Values for each sample, and only the first of a run as a sync sample.
      {"[traf [tfhd #0 #1] [trun 00000B05 #3 #100 02000000 #7 #1 #9 #7 #2 #9 #8 #3 #9]]",
       "2100+1@0-7* 2101+2@7-14 2103+3@14-22"},
      // Offsets count from the base; a run without one follows the run before.
      {"[traf [tfhd #1 #1 #0 #500] [trun #1 #1 #10] [trun #1 #1 #-20] [trun #0 #0] [trun #0 #1]]",
       "510+3@0-10* 480+3@10-20* 483+3@20-30*"},
      // Without a base, the data follows that of the other track.
      {"[traf [tfhd #0 #2] [trun #1 #2 #100]] [traf [tfhd #0 #1] [trun #0 #1]]", "2110+3@0-10*"},
      {"[traf [tfhd #0 #2] [trun #1 #2]] [traf [tfhd 00020000 #1] [trun #1 #1 #90]]",
       "2090+3@0-10*"},
      // The first fragment's decode time starts the table, and a gap before a later one goes to
      // the sample before it.
      {"[traf [tfhd #0 #1] [tfdt #0 #500] [trun #0 #2]] [traf [tfhd #0 #1] [tfdt #0 #527] [trun #0 "
       "#1]]",
       "2000+3@500-510* 2003+3@510-527 2006+3@527-537*"},
      // A run that begins with a sample that others depend on adds no sync sample.
      {"[traf [tfhd #0 #1] [trun 00000004 #2 00010000]]", "2000+3@0-10 2003+3@10-20"},
      // The header's defaults last for its track fragment alone.
      {"[traf [tfhd 0000003A #1 #1 #4 #6 00010000] [trun #0 #1]] [traf [tfhd 00010000 #1] [trun #0 "
       "#1]"
       "[trun #4 #1 01000000]]",
       "2000+6@0-4 2006+3@4-4* 2009+3@4-4"},
  };
  // Of the later cases, the one with the other track has two samples of 5 bytes from 2100 on,
  // which puts track 1 at 2110. In the one with decode times the first fragment ends at 520 and
  // the next starts at 527, so the sample from 510 is stretched to 527.
  for (const auto& [trafs, samples] : cases) {
    // The 'mdat' can be empty, because the offsets are computed from the headers and no sample is
    // read.
    TestMovie movie(Fragmented(std::string("[moof ") + trafs + "] [mdat]"));
    EXPECT_EQ(ListAll(movie.Track()), samples);
  }
}

TEST(Fragments, ContinueTheSamplesOfTheMovieBox) {
  // Two samples of 7 bytes and 4 units, each in a chunk of its own at 10 and 30. They end at time
  // 8, which is where the first run has to go on, as it brings no decode time.
  const std::string tables =
      "[stts #0 #1 #2 #4] [stsz #0 #7 #2] [stsc #0 #1 #1 #1 #1] [stco #0 #2 #10 #30]";
  const std::pair<const char*, const char*> cases[] = {
      {"", "10+7@0-4* 30+7@4-8* 2000+3@8-18* 2003+3@18-28"},
      // An empty 'stss' leaves the movie box without sync samples, and a run adds its own.
      {"[stss #0 #0]", "10+7@0-4 30+7@4-8 2000+3@8-18* 2003+3@18-28"},
  };
  // Without an 'stss' both samples of the movie box count as sync samples. That must not spread to
  // the run, whose second sample stays unmarked in either case.
  for (const auto& [syncSamples, samples] : cases) {
    TestMovie movie(Fragmented("[moof [traf [tfhd #0 #1] [trun #0 #2]]]", tables + syncSamples));
    EXPECT_EQ(ListAll(movie.Track()), samples);
  }
}

TEST(Fragments, StartAtTheFirstDecodingTimeWhetherReadInOrderOrSought) {
  // Track 2 starts 10 units before track 1, whose second fragment begins after a gap of 5.
  const std::string first =
      "[moof [traf [tfhd #0 #1] [tfdt 01000000 #0 #9000000] [trun #0 #2]]"
      "[traf [tfhd #0 #2] [tfdt #0 #8999990] [trun #0 #1]]] [mdat]";
  const std::string second = "[moof [traf [tfhd #0 #1] [tfdt #0 #9000025] [trun #0 #1]]] [mdat]";
  // The index needs the absolute position of the second 'moof', so it is measured from the spelled
  // bytes of what comes before it.
  const std::string secondAt = std::to_string(2000 + Boxes(first).size());
  // An index entry is a time, the position of the 'moof' and three one-byte numbers for the track
  // fragment, the run and the sample, counted from 1. The 70 in 'mfro' is the size of the whole
  // 'mfra': 8 for its header, 46 for the 'tfra' with two entries of 11 bytes, and 16 for the
  // 'mfro'. It has to be adapted when an entry is added or dropped.
  const std::string file =
      Fragmented(first + second + "[mfra [tfra #0 #1 #0 #2  #9000000 #2000 010101  #9000025 #" +
                 secondAt + " 010101] [mfro #0 #70]]");
  const std::string secondSample = secondAt + "+3@9000025-9000035*";

  TestMovie inOrder(file);
  // The first fragment ends at 9000020 and the second starts at 9000025, so the second sample
  // takes the gap and lasts 15 units. Track 2 has its own clock and follows the 6 bytes of track
  // 1, hence offset 2006.
  EXPECT_EQ(ListAll(inOrder.Track(0)),
            "2000+3@9000000-9000010* 2003+3@9000010-9000025 " + secondSample);
  EXPECT_EQ(ListAll(inOrder.Track(1)), "2006+5@8999990-9000000*");
  // Each time gets a fresh movie, so that the seek starts from an empty table. The first time lies
  // in the first fragment, and reading on must then give the same list as reading in order; the
  // second lies in the last fragment, and the table begins there.
  for (const int64_t time : {9'000'000, 9'000'030}) {
    TestMovie sought(file);
    EXPECT_EQ(sought.Track().SeekFragment(time), S_OK);
    EXPECT_EQ(ListAll(sought.Track()),
              time == 9'000'000 ? ListSamples(inOrder.Track()) : secondSample);
  }
}

TEST(Fragments, HoldNoMoreSamplesOverAllTracksThanTheFileHasBytes) {
  // Each track has a run of empty samples without rows, which need no byte of the file.
  const auto spell = [](size_t run) {
    std::string traks, trexes, trafs;
    for (const std::string id : {"1", "2", "3", "4"}) {
      traks += Trak("", "vmhd", std::stoi(id));
      // A default size of 0 is what lets a run claim any number of samples without taking up data.
      trexes += "[trex #0 #" + id + " #1 #10 #0 #0]";
      trafs += "[traf [tfhd #0 #" + id + "] [trun #0 #" + std::to_string(run) + "]]";
    }
    return "[moov " + traks + "[mvex " + trexes + "]] [moof " + trafs + "]";
  };
  // The count is a number of fixed width, so the file measured with runs of 0 is as long as the
  // real one. For 1000 bytes a run has 500 samples: two tracks use up the allowance, and a third
  // would bring the sum to 1500.
  const uint32_t run = static_cast<uint32_t>(Boxes(spell(0)).size() / 2);
  const struct {
    HRESULT result;
    uint32_t samples;
  } tracks[] = {{S_FALSE, run},
                {S_FALSE, run},
                {VFW_E_INVALID_FILE_FORMAT, 0},
                {VFW_E_INVALID_FILE_FORMAT, 0}};

  TestMovie movie(spell(run));
  // The tracks share one allowance, which goes to those that are read first. A refused run leaves
  // its track empty, and the fourth track is refused as well because the first two still hold
  // their samples.
  for (size_t i = 0; i < std::size(tracks); ++i) {
    EXPECT_EQ(movie.Track(i).ReadFragmentsUntilSample(INT64_MAX), tracks[i].result) << i;
    EXPECT_EQ(movie.Track(i).SampleCount(), tracks[i].samples) << i;
  }
}

TEST(Fragments, GiveBackWhatADroppedTableHeld) {
  // Runs of empty samples, the second of them beyond the reach of reading on.
  const auto spell = [](uint32_t run, uint32_t secondTime) {
    const auto moof = [&](uint32_t time) {
      return "[moof [traf [tfhd 00000018 #1 #100000 #0] [tfdt #0 #" + std::to_string(time) +
             "] [trun #0 #" + std::to_string(run) + "]]] [mdat]";
    };
    return Fragmented(moof(0) + moof(secondTime) + "[mfra [tfra #0 #1 #0 #2  #0 #2000 010101  #" +
                      std::to_string(secondTime) + " #" +
                      std::to_string(2000 + Boxes(moof(0)).size()) + " 010101] [mfro #0 #70]]");
  };
  // Each holds more than half as many samples as the file has bytes.
  const auto run = static_cast<uint32_t>(Boxes(spell(0, 0)).size() * 3 / 5);
  // The first run ends at run * 100000. The further 900000 units put the second one too far off
  // for a seek to reach it by reading on.
  const uint32_t secondTime = run * 100'000 + 900'000;

  TestMovie movie(spell(run, secondTime));
  trakBox& track = movie.Track();
  // Reading on keeps the first run while it tries to add the second, which goes over the limit.
  // The refusal must leave the first run in place, as the next line checks.
  EXPECT_EQ(track.ReadFragmentsUntilSample(INT64_MAX), VFW_E_INVALID_FILE_FORMAT);
  EXPECT_EQ(track.SampleCount(), run);
  // Each time lies beyond what reading on would reach, so each seek drops the table.
  for (const int64_t first : {int64_t{secondTime}, int64_t{0}}) {
    EXPECT_EQ(track.SeekFragment(first + 500'000), S_OK) << first;
    EXPECT_EQ(track.SampleCount(), run) << first;
    int64_t start = 0, end = 0;
    EXPECT_EQ(track.SampleMediaTimes(0, 1, &start, &end), S_OK);
    EXPECT_EQ(start, first);
  }
}

TEST(Fragments, KeepTheCompositionOffsetsOfTheirRuns) {
  // Those of the movie box cover only its first sample.
  TestMovie movie(Fragmented(
      "[moof [traf [tfhd #0 #1] [trun 00000800 #2 #3 #-4]] [traf [tfhd #0 #1] [trun 01000800 #1 "
      "#-5]]]",
      "[stts #0 #1 #2 #4] [ctts #0 #1 #1 #7] [stsz #0 #7 #2] [stsc #0 #1 #1 #1 #1]"
      "[stco #0 #2 #10 #30]"));
  trakBox& track = movie.Track();
  EXPECT_EQ(ListAll(track), "10+7@0-4* 30+7@4-8* 2000+3@8-18* 2003+3@18-28 2006+3@28-38*");
  std::string offsets;
  // The 'ctts' gives 7 to the first sample, so the second falls back to 0. The -4 comes from a run
  // of version 0 and the -5 from one of version 1, and both have to be taken as signed.
  for (int64_t n = 0; n < 5; ++n) offsets += std::to_string(track.CompositionOffset(n)) + " ";
  EXPECT_EQ(offsets, "7 0 3 -4 -5 ");
  int64_t earliest = 0;
  EXPECT_EQ(track.EarliestPresentationTime(&earliest), S_OK);
  // Decoding time plus offset gives 7, 4, 11, 14 and 23. The earliest is that of the second
  // sample, so looking at the first alone would be wrong.
  EXPECT_EQ(earliest, 4);
}

TEST(Fragments, KeepAnsweringTheFailureOfAScan) {
  // The second case has two runs of 2000 empty samples: each would fit a file of somewhat over
  // 2000 bytes, both together do not. The fourth has a damaged run in the other track, which also
  // stops track 1. The last two boxes reach to or beyond the end of the file, which counts as its
  // end and not as damage.
  const std::pair<const char*, HRESULT> cases[] = {
      {"[moof [traf [tfhd #0 #1] [trun #0 FFFFFFFF]]]", VFW_E_INVALID_FILE_FORMAT},
      {"[moof [traf [tfhd #16 #1 #0] [trun #0 #2000] [trun #0 #2000]]]", VFW_E_INVALID_FILE_FORMAT},
      {"[moof [traf [trun #0 #1]]]", VFW_E_INVALID_FILE_FORMAT},
      {"[moof [traf [tfhd #0 #2] [trun #1 #1]] [traf [tfhd #0 #1] [trun #0 #1]]]",
       VFW_E_INVALID_FILE_FORMAT},
      {"#500 'moof' [mfhd #0 #1]", VFW_E_INVALID_FILE_FORMAT},
      {"[moof [traf [tfhd #0 #1] [trun 00000200 #2 #1]]]", STG_E_INVALIDHEADER},
      {"[moof [traf [tfhd #1 #1 #0]]]", STG_E_INVALIDHEADER},
      {"#0 'free'", S_FALSE},
      {"#9999 'mdat'", S_FALSE},
  };
  for (const auto& [boxes, result] : cases) {
    // A sound fragment follows each bad box. If the second call resumed behind the bad box instead
    // of repeating the result, it could pick that fragment up.
    TestMovie movie(Fragmented(boxes + std::string("[moof [traf [tfhd #0 #1] [trun #0 #1]]]")));
    EXPECT_EQ(movie.Track().ReadFragmentsUntilTime(1'000'000), result) << boxes;
    EXPECT_EQ(movie.Track().ReadNextFragment(), result) << boxes;
  }
}

TEST(Fragments, AreReadOnlyAsFarAsAskedAndCanBeDropped) {
  const std::string fragment = "[moof [traf [tfhd #1 #1 #0 #0] [trun #0 #2]]] [mdat]";
  TestMovie movie(Fragmented(fragment + fragment + fragment + fragment));
  trakBox& track = movie.Track();
  // Each fragment has two samples and lasts 20 units. Sample 1 is in the first, so one is read;
  // time 20 is where the second begins, so one more is needed.
  EXPECT_EQ(track.ReadFragmentsUntilSample(1), S_OK);
  EXPECT_EQ(track.SampleCount(), 2U);
  EXPECT_EQ(track.ReadFragmentsUntilTime(20), S_OK);
  EXPECT_EQ(track.SampleCount(), 4U);
  // The samples go when the next run arrives, but the clock goes on: the fragments have no decode
  // time, and the third still starts at 40.
  track.DropTableAtNextRun();
  EXPECT_EQ(track.ReadNextFragment(), S_OK);
  EXPECT_EQ(ListSamples(track), "0+3@40-50* 3+3@50-60");

  int64_t sample = 0, start = 0, stop = 0;
  // Counted from zero at 10 of 90000 units a second, sample 10 starts at 11111 in steps of 100 ns.
  // The number lies beyond the two samples that the table holds.
  EXPECT_EQ(track.SampleAtTime(11'110, &sample), S_OK);
  EXPECT_EQ(sample, 10);
  // A fixed duration takes the place of the table: sample 3 runs from 3 * 400 to 4 * 400, although
  // the table has no sample of that number.
  track.SetFixedSampleDuration(400);
  EXPECT_EQ(track.SampleTimes(3, &start, &stop), S_OK);
  EXPECT_EQ(std::pair(start, stop), std::pair(int64_t{1200}, int64_t{1600}));
}

TEST(Fragments, GiveTheIndexedSampleItsTimeAfterASeek) {
  const std::string first = "[moof [traf [tfhd #1 #1 #0 #0] [trun #0 #1]]] [mdat]";
  const std::string second =
      "[moof [traf [tfhd #1 #1 #0 #100] [trun #0 #1]] [traf [tfhd #0 #2] [trun #0 #1]]"
      "[traf [tfhd #1 #1 #0 #200] [trun #0 #1] [trun #0 #3]]] [mdat]";
  // The entry 030203 means the third track fragment, its second run and the third sample in it.
  // The count of track fragments includes the one of track 2.
  TestMovie movie(
      Fragmented(first + second + "[mfra [tfra #0 #1 #0 #2  #0 #2000 010101  #900000 #" +
                 std::to_string(2000 + Boxes(first).size()) + " 030203] [mfro #0 #70]]"));
  trakBox& track = movie.Track();
  // This time is within reach of reading on, so the seek leaves the table empty and reports
  // success. Reading is then left to the caller.
  EXPECT_EQ(track.SeekFragment(449'999), S_OK);
  EXPECT_EQ(track.SampleCount(), 0U) << "near enough to read on";
  EXPECT_EQ(track.SeekFragment(900'005), S_OK);
  // The indexed sample is the last of five, and its time is 900000. Four samples of 10 units
  // precede it, so the table starts at 899960. The index also makes it a sync sample, though it
  // does not begin its run.
  EXPECT_EQ(ListAll(track),
            "100+3@899960-899970* 200+3@899970-899980* 203+3@899980-899990* 206+3@899990-900000 "
            "209+3@900000-900010*");
  EXPECT_EQ(track.SeekFragment(5), S_OK);
  EXPECT_EQ(ListSamples(track), "0+3@0-10*");
}

TEST(Fragments, TakeTheIndexedTimeAsThatOfPresentationUnlessTheFragmentHasItsDecodingTime) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "100+3@899970-899980* 103+3@899980-899990* 106+3@899990-900000"},
      {"[tfdt #0 #899950]", "100+3@899950-899960* 103+3@899960-899970* 106+3@899970-899980"},
  };
  // Without a decode time the index decides: sample 2 is presented at 900000 and decoded 20
  // earlier, at 899980, so the first starts at 899970. With a 'tfdt' of 899950 that value wins,
  // and sample 2 is decoded at 899960.
  for (const auto& [decodingTime, samples] : cases) {
    const std::string first = "[moof [traf [tfhd #1 #1 #0 #0] [trun #0 #1]]] [mdat]";
    // The indexed second sample is a sync sample, presented 20 units after it is decoded.
    const std::string second = std::string("[moof [traf [tfhd #1 #1 #0 #100] ") + decodingTime +
                               "[trun 00000800 #3 #0 #20 #20]]]";
    TestMovie movie(Fragmented(first + second + "[mfra [tfra #0 #1 #0 #1  #900000 #" +
                               std::to_string(2000 + Boxes(first).size()) +
                               " 010102] [mfro #0 #59]]"));
    trakBox& track = movie.Track();
    EXPECT_EQ(track.SeekFragment(900'000), S_OK);
    EXPECT_EQ(ListAll(track), samples) << decodingTime;
  }
}

TEST(Fragments, SeekTheFragmentBeforeWhenTheIndexTimesOneEarly) {
  const std::string first = "[moof [traf [tfhd #1 #1 #0 #0] [tfdt #0 #0] [trun #0 #1]]] [mdat]";
  const std::string second = "[moof [traf [tfhd #1 #1 #0 #100] [tfdt #0 #900000] [trun #0 #1]]]";
  TestMovie movie(
      Fragmented(first + second + "[mfra [tfra #0 #1 #0 #2  #0 #2000 010101  #899990 #" +
                 std::to_string(2000 + Boxes(first).size()) + " 010101] [mfro #0 #70]]"));
  trakBox& track = movie.Track();
  // The index leads to the second fragment, whose own decode time of 900000 turns out to be later
  // than 899995. The table must therefore start with the fragment before, whose sample is
  // stretched up to 900000 and covers the time asked for.
  EXPECT_EQ(track.SeekFragment(899'995), S_OK);
  EXPECT_EQ(ListAll(track), "0+3@0-900000* 100+3@900000-900010*");
}

}  // namespace

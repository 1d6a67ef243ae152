// The times in the tables and headers.

#include <gtest/gtest.h>

#include "isomux/timescale.h"
#include "support/box_finder.h"
#include "support/recording.h"

namespace {

using Words = std::vector<uint32_t>;

// Counts and durations in turn.
Words TimeRows(const RecordedFile& file, int track = 0) {
  const Words words = BoxWords(file.bytes, TablePath(track, "stts"));
  return {words.begin() + 2, words.end()};
}

uint32_t MediaDuration(const RecordedFile& file) {
  return BoxWords(file.bytes, "moov/trak/mdia/mdhd").at(4);
}

size_t TotalSize(const std::vector<Bytes>& samples) {
  size_t size = 0;
  for (const Bytes& sample : samples) size += sample.size();
  return size;
}

TEST(Timing, RoundingDoesNotAddUp) {
  TestStream film = PlainVideo(96 * kSecond);  // 2,400 pictures
  for (int64_t i = 0; TestSample & sample : film.samples) {
    sample.start = i * 1'001 * kSecond / 24'000;
    sample.stop = ++i * 1'001 * kSecond / 24'000;
  }
  const RecordedFile file = Record({film});
  const Words rows = TimeRows(file);
  uint64_t sum = 0;
  for (size_t i = 0; i < rows.size(); i += 2) sum += uint64_t{rows[i]} * rows[i + 1];
  EXPECT_EQ(sum, 9'009'000u);
  EXPECT_EQ(MediaDuration(file), sum);
}

TEST(Timing, OddSampleTimesStillGiveEveryPictureItsTime) {
  using Times = std::pair<TestSource::Time, TestSource::Time>;
  constexpr REFERENCE_TIME kHours = 3'600 * kSecond;
  const struct {
    const char* name;
    std::vector<Times> times;
    Words rows;
  } cases[] = {
      {"no stop times", {{0, {}}, {kSecond, {}}, {2 * kSecond, {}}}, {3, 90'000}},
      {"a stop before its start", {{0, kSecond}, {kSecond, 0}}, {2, 90'000}},
      {"one picture without times", {{}}, {1, 1}},
      {"a pause too long for one row",
       {{0, 1}, {7 * kHours, {}}, {7 * kHours + kSecond, 7 * kHours + 2 * kSecond}},
       {1, INT32_MAX, 1, 25'201u * 90'000 - INT32_MAX, 1, 90'000}},
      {"the ends of time", {{INT64_MIN, 0}, {INT64_MAX - 1, INT64_MAX}}, {2, INT32_MAX}},
  };
  for (const auto& c : cases) {
    TestStream stream = PlainVideo(0);
    for (const auto& [start, stop] : c.times) stream.samples.push_back({Bytes(128), start, stop});
    EXPECT_EQ(TimeRows(Record({stream})), c.rows) << c.name;
  }
}

TEST(Timing, PcmTablesCountTheFramesWrittenWhateverTheClockSays) {
  // 800 frames and a stray byte in each 110 ms.
  const TestStream sound =
      NoiseStream(AudioType(MEDIASUBTYPE_PCM, 8'000, 1), 3, 110 * kMillisecond, 1'601);
  const RecordedFile file = Record({sound});
  EXPECT_EQ(TimeRows(file), (Words{2'400, 1}));
  EXPECT_EQ(MediaDuration(file), 2'400u);
  EXPECT_EQ(BoxWords(file.bytes, TablePath(0, "stsz")), (Words{0, 1, 2'400}));
  EXPECT_EQ(BoxWords(file.bytes, TablePath(0, "stss")), (Words{0, 3, 1, 801, 1'601}));
  EXPECT_EQ(BoxWords(file.bytes, "moov/trak/edts/elst"), (Words{0, 1, 27'000, 0, 0x10000}));
  EXPECT_EQ(file.Samples(0).at(2), ToBytes(ByteView(sound.samples[2].data).first(1'600)));
}

TEST(Timing, SoundThatEndsBeforeTheFirstPictureIsDroppedAndNothingElse) {
  const TestStream sound = PlainSound(2 * kSecond);
  const struct {
    REFERENCE_TIME videoStart, videoDuration;
    size_t soundPieces;
  } cases[] = {{1'550 * kMillisecond, kSecond, 5}, {5 * kSecond, kSecond, 0}, {0, 0, 20}};
  for (const auto& c : cases) {
    const TestStream video = PlainVideo(c.videoDuration).Delayed(c.videoStart);
    const RecordedFile file = Record({sound, video});
    EXPECT_EQ(TotalSize(file.Samples(0)), c.soundPieces * 1'600) << c.videoStart;
    EXPECT_EQ(file.Samples(1).size(), video.samples.size()) << c.videoStart;
  }
}

TEST(Timing, RatesAndDurationsNeitherWrapNorDivideByZero) {
  EXPECT_EQ(BitRate(1'000'000, 10 * kSecond), 800'000u);
  EXPECT_EQ(BitRate(1'000'000'000'000, 100'000 * kSecond), 80'000'000u);
  EXPECT_EQ(BitRate(UINT32_MAX, 1), UINT32_MAX);
  EXPECT_EQ(BitRate(1, 0), 0u);
  EXPECT_EQ(FixedFrameRate(333'667), 1'964'113u);
  EXPECT_EQ(FixedFrameRate(0), 0u);
  EXPECT_EQ(ToTimescale(365 * 86'400 * kSecond, 1'000'000), 31'536'000'000'000u);
}

}  // namespace

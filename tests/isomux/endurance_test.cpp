// Recordings that are very large, very long or very far behind, in real files that ffmpeg judges.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "support/media_programs.h"
#include "support/recording.h"
#include "support/scratch.h"
#include "support/video_types.h"

namespace {

constexpr uint64_t k4GiB = uint64_t{1} << 32;
constexpr REFERENCE_TIME kHour = 3'600 * kSecond;

// A stream too large to hold, whose samples are made as they are sent.
struct LongStream {
  struct Sample {
    ByteView data;
    REFERENCE_TIME start, stop;
    bool sync = true;
  };

  CMediaType type;
  size_t count;
  // Gets called more than once for an index, by NextStart, by Send and again by ExpectHolds, so it
  // has to give the same bytes and times each time.
  std::function<Sample(size_t index)> at;
};

// `total` bytes in samples of `size`, no two of them alike.
LongStream LongNoise(CMediaType type, uint64_t total, size_t size, REFERENCE_TIME duration) {
  // Rounds up, so the last sample may be shorter than the others; it still lasts the full
  // duration.
  const size_t count = (total + size - 1) / size;
  // Sample i is the window of the noise that starts at byte i, so one buffer of size + count bytes
  // serves the whole stream: about 4 MB for the 4.5 GB of 1,100 pictures. The views point into the
  // buffer that the function owns.
  return {std::move(type), count, [=, noise = Noise(size + count, size)](size_t index) {
            const REFERENCE_TIME start = index * duration;
            return LongStream::Sample{
                ByteView(noise).subspan(index, std::min<uint64_t>(size, total - index * size)),
                start, start + duration};
          }};
}

constexpr size_t kPictureSize = 1'920 * 1'080 * 2;
constexpr size_t kSoundPerSecond = 16'000;

LongStream Pictures(uint64_t count) {
  return LongNoise(MakeVideoType({.code = FourCC("UYVY"), .size = {1'920, 1'080}}),
                   count * kPictureSize, kPictureSize, kSecond / 25);
}

LongStream Sound(uint64_t bytes) {
  return LongNoise(PlainSound(0).type, bytes, kSoundPerSecond / 10, kSecond / 10);
}

// An encoded stream again and again from `start` to `end`, at `frames` in each `period`.
LongStream Looped(Codec codec, REFERENCE_TIME start, REFERENCE_TIME end, int64_t frames,
                  REFERENCE_TIME period) {
  const std::vector<TestSample>& clip = EncodedStream(codec).samples;
  // Taken as the length of one frame, which needs the first sample to start at zero.
  const double clipFrame = *clip[0].stop;
  // The divisions truncate to whole loops, so the stream may stop a little before `end`, but its
  // last samples are a complete clip.
  const size_t loops = (end - start) * frames / period / clip.size();
  LongStream stream{{}, loops * clip.size(), [=, &clip](size_t index) {
                      const TestSample& sample = clip[index % clip.size()];
                      // The position in showing order comes from the clip's own start times, since
                      // samples may be sent in another order. Times are worked out from that
                      // position and not added up, so rounding does not accumulate: at 24,000
                      // frames in 1,001 s, frame 1 starts at 417,083 units of 100 ns and frame
                      // 24,000 at exactly 1,001 s.
                      const int64_t shown =
                          index - index % clip.size() + std::lround(*sample.start / clipFrame);
                      return LongStream::Sample{sample.data, start + shown * period / frames,
                                                start + (shown + 1) * period / frames, sample.sync};
                    }};
  stream.type.Set(EncodedStream(codec).type);
  return stream;
}

// Keeps pointers to the streams, which have to outlive it. Markers are added before Send, which
// starts the graph, and the file is examined after Finish.
class LongRecording {
 public:
  LongRecording(FileLayout layout, std::initializer_list<const LongStream*> streams)
      : m_recording(layout, {.path = path}) {
    for (const LongStream* stream : streams) {
      const auto source = m_recording.graph.Add<TestSource>(stream->type, LONG{kPictureSize});
      EXPECT_EQ(m_recording.graph.Connect(source.Get(), m_recording.mux.Get()), S_OK);
      m_inputs.push_back({stream, source});
    }
  }

  CMux& Mux() const { return *m_recording.mux; }

  // Runs and sends everything, in order of time.
  void Send() {
    ASSERT_EQ(m_recording.Run(), S_OK);
    while (true) {
      // An input with nothing left reports INT64_MAX, so when the earliest one is used up, they
      // all are. On a tie the stream given first goes first.
      Input& input = *std::ranges::min_element(m_inputs, {}, &Input::NextStart);
      if (input.sent == input.stream->count) return;
      const LongStream::Sample sample = input.stream->at(input.sent++);
      ASSERT_EQ(input.source->Send(sample.data, sample.start, sample.stop, sample.sync), S_OK);
    }
  }

  void Finish() {
    for (const Input& input : m_inputs) input.source->EndOfStream();
    EXPECT_EQ(m_recording.graph.Stop(), S_OK);
    EXPECT_EQ(m_recording.graph.DrainEvents(), GraphEventList{{EC_COMPLETE}});
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>());
  }

  // The file is deleted with the object.
  const std::string path = ScratchPath("long.mp4");

 private:
  struct Input {
    const LongStream* stream;
    ComPtr<TestSource> source;
    size_t sent = 0;

    REFERENCE_TIME NextStart() const {
      return sent < stream->count ? stream->at(sent).start : INT64_MAX;
    }
  };

  // Has to be declared after path, which the constructor hands to it. Destruction runs the other
  // way round, so the recording is gone before the file is deleted.
  Recording m_recording;
  std::vector<Input> m_inputs;
};

// Has ffmpeg take a track out of the file, and compares every byte.
void ExpectHolds(const std::string& path, int track, const LongStream& stream) {
  const std::string command = "ffmpeg -nostdin -v error -xerror -i " + path +
                              " -map 0:" + std::to_string(track) +
                              " -c copy -avioflags direct -f data -";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_TRUE(pipe);
  // Gigabytes go through it, and would in pieces of a few kilobytes.
  std::vector<char> buffer(1 << 20);
  // The result is ignored because a pipe that keeps its old size still works, just more slowly.
  fcntl(fileno(pipe), F_SETPIPE_SZ, static_cast<int>(buffer.size()));
  // Has to come before the first read, and the buffer has to live until pclose.
  std::setvbuf(pipe, buffer.data(), _IOFBF, buffer.size());
  Bytes read(kPictureSize);
  size_t matched = 0;
  for (; matched < stream.count; ++matched) {
    const ByteView sent = stream.at(matched).data;
    if (std::fread(read.data(), 1, sent.size(), pipe) != sent.size()) break;
    if (std::memcmp(read.data(), sent.data(), sent.size()) != 0) break;
  }
  EXPECT_EQ(matched, stream.count) << "track " << track;
  EXPECT_EQ(std::fgetc(pipe), EOF) << "track " << track;
  EXPECT_EQ(pclose(pipe), 0);
}

// Errors only, because ffprobe warns of every chapter track that it has no decoder for it.
std::vector<ProbeRecord> Query(const std::string& path, const std::string& arguments) {
  return Probe(path, "-v error " + arguments);
}

// The packets of a track from about that time on, to which ffprobe has to seek.
std::vector<ProbeRecord> PacketsFrom(const std::string& path, int track, REFERENCE_TIME time) {
  // The interval has a start, rounded down to a whole second, and no end, so it runs to the end of
  // the track.
  return Query(path, "-select_streams " + std::to_string(track) + " -read_intervals " +
                         std::to_string(time / kSecond) +
                         " -show_entries packet=pts_time,duration_time,pos");
}

uint64_t LastPosition(const std::string& path, int track, const LongStream& stream) {
  const auto packets = PacketsFrom(path, track, stream.at(stream.count - 1).start - kSecond);
  // With no packets the index wraps around and at() throws, which fails the test.
  return std::stoull(packets.at(packets.size() - 1).at("pos"));
}

double Seconds(REFERENCE_TIME time) { return static_cast<double>(time) / kSecond; }
// Throws if the field is missing or holds no number.
double Number(const ProbeRecord& record, const char* field) { return std::stod(record.at(field)); }

// Each test runs once for each layout in kLayouts.
class Endurance : public testing::TestWithParam<FileLayout> {};
INSTANTIATE_TEST_SUITE_P(, Endurance, testing::ValuesIn(kLayouts),
                         testing::PrintToStringParamName());

TEST_P(Endurance, AFileAbove4GiBHoldsEveryByte) {
  // 44 seconds of each. The pictures alone take 1,100 * 4,147,200 = 4,561,920,000 bytes, about 267
  // MB more than 4 GiB.
  const LongStream video = Pictures(1'100), sound = Sound(44 * kSoundPerSecond);
  LongRecording recording(GetParam(), {&video, &sound});
  recording.Send();
  recording.Finish();
  EXPECT_GT(LastPosition(recording.path, 0, video), k4GiB);
  EXPECT_GT(LastPosition(recording.path, 1, sound), k4GiB);
  ExpectHolds(recording.path, 0, video);
  ExpectHolds(recording.path, 1, sound);
}

TEST_P(Endurance, OffsetsMayCross4GiBOnlyThroughWhatGoesInFront) {
  // The sound outlasts the pictures, and its last chunk is two bytes long. That leaves the 'mdat'
  // header as all that FastSave needs to push it across.
  const LongStream video = Pictures(1'035);
  // The pictures take 4,292,352,000 bytes, which leaves 2,615,294 for the sound. All samples
  // together end two bytes short of 4 GiB, so the last one starts four bytes short of it, counted
  // from the start of the data.
  const uint64_t soundSize = k4GiB - 2 - video.count * kPictureSize;
  LongStream sound = Sound(soundSize - 2);
  const REFERENCE_TIME end = sound.at(sound.count - 1).stop;
  static constexpr uint8_t kLastFrame[] = {0x12, 0x34};
  // count++ hands the old count to the lambda and makes room for the extra sample at once. The old
  // function is copied into the lambda before the assignment replaces it.
  sound.at = [end, before = sound.count++, at = sound.at](size_t index) {
    return index < before ? at(index) : LongStream::Sample{kLastFrame, end, end + kSecond};
  };

  LongRecording recording(GetParam(), {&video, &sound});
  recording.Send();
  recording.Finish();
  EXPECT_LT(LastPosition(recording.path, 0, video), k4GiB);
  EXPECT_GE(LastPosition(recording.path, 1, sound), k4GiB);
  ExpectHolds(recording.path, 0, video);
  ExpectHolds(recording.path, 1, sound);
}

void ExpectTimesOf(const LongStream& stream, const std::string& path, int track) {
  SCOPED_TRACE("track " + std::to_string(track));
  const LongStream::Sample first = stream.at(0);
  const double frame = Seconds(first.stop - first.start);
  REFERENCE_TIME end = 0;
  // The last sample sent need not be the last one shown, so the end is the latest stop among the
  // last ten. A stream needs at least that many.
  for (size_t i = stream.count - 10; i < stream.count; ++i) end = std::max(end, stream.at(i).stop);

  const ProbeRecord summary = Query(path, "-select_streams " + std::to_string(track) +
                                              " -show_entries stream=start_time,duration,nb_frames")
                                  .at(0);
  EXPECT_EQ(Number(summary, "nb_frames"), stream.count);
  EXPECT_NEAR(Number(summary, "start_time"), Seconds(first.start), 0.0001);
  EXPECT_NEAR(Number(summary, "duration"), Seconds(end - first.start), 0.0001);

  double lastShown = 0;
  for (const ProbeRecord& packet : PacketsFrom(path, track, end - 2 * kSecond)) {
    if (packet.contains("pts_time")) lastShown = std::max(lastShown, Number(packet, "pts_time"));
  }
  EXPECT_NEAR(lastShown + frame, Seconds(end), 0.0001);
  std::printf("track %d: %zu samples, ending at %.6f s for %.6f s sent\n", track, stream.count,
              lastShown + frame, Seconds(end));
}

// Past 32 bits in the timescales of the movie and the video, at rates that no tick divides.
TEST_P(Endurance, FifteenHoursEndOnTime) {
  const LongStream video = Looped(Codec::H264, 0, 15 * kHour, 24'000, 1'001 * kSecond);
  // The sound starts half a second late and runs about ten seconds longer than the pictures, so
  // the length of the file and the end of the last chapter follow the sound.
  const LongStream sound =
      Looped(Codec::Aac, kSecond / 2, 15 * kHour + 10 * kSecond, 48'000, 1'024 * kSecond);
  LongRecording recording(GetParam(), {&video, &sound});
  for (const double time : {0.0, Seconds(14 * kHour)}) {
    ASSERT_EQ(recording.Mux().AddMarker(Bstr(OLESTR("Chapter")).Get(), time, 0), S_OK);
  }
  recording.Send();
  recording.Finish();

  const std::string& path = recording.path;
  ExpectTimesOf(video, path, 0);
  ExpectTimesOf(sound, path, 1);
  const double end = Seconds(sound.at(sound.count - 1).stop);
  EXPECT_NEAR(Number(Query(path, "-show_entries format=duration").at(0), "duration"), end, 0.001);
  const ProbeRecord chapter = Query(path, "-show_chapters").at(1);
  EXPECT_EQ(Number(chapter, "start_time"), Seconds(14 * kHour));
  EXPECT_NEAR(Number(chapter, "end_time"), end, 0.001);

  const auto clip = DecodePictures(EncodedStream(Codec::H264).clip);
  const auto last = DecodePictures(path, "v:0", "-ss " + std::to_string(15 * 3'600 - 10));
  // Taking the last n pictures below needs at least n of them. They match the clip because Looped
  // ends on a whole one.
  ASSERT_GT(last.size(), clip.size());
  EXPECT_TRUE(std::ranges::equal(std::span(last).last(clip.size()), clip));
}

// Nothing is written while an input has nothing queued, even one that has no more to send.
TEST_P(Endurance, ABacklogBeyondTheMemoryLimitWaitsInTheSpillFile) {
  const LongStream video = Pictures(750), sound = Sound(kSoundPerSecond * 3 / 10);
  // The sound ends after 0.3 s, and from then on the pictures have to wait. The first 25, one
  // second, are not counted because some of them may have been written; the other 725 are
  // 3,006,720,000 bytes.
  const uint64_t backlog = (video.count - 25) * kPictureSize;
  LongRecording recording(GetParam(), {&video, &sound});
  recording.Send();

  // Measured before Finish, after which no temporary file may be left.
  uint64_t spilled = 0;
  for (const std::string& name : TemporaryFiles()) {
    if (name.starts_with("QBu"))
      spilled += file_size(std::filesystem::temp_directory_path() / name);
  }
  EXPECT_GT(spilled, backlog - kSampleMemoryLimit);
  recording.Finish();

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss in kilobytes, as the peak since the process started, so earlier tests in
  // the same run count too. Reading it after Finish includes the writing of the backlog.
  const int64_t peak = usage.ru_maxrss * 1'024;
  EXPECT_LT(peak, kSampleMemoryLimit + 150'000'000);
  std::printf("%ju bytes in the spill file, %jd bytes of memory at most\n", spilled, peak);
  ExpectHolds(recording.path, 0, video);
  ExpectHolds(recording.path, 1, sound);
}

}  // namespace

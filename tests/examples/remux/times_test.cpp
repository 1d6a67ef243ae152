// When remux has each sample presented, judged by what ffprobe reads from its input and its output.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <sstream>

#include "examples/remux/run_remux.h"

namespace {

const std::string kTimedPictures = "-f lavfi -i testsrc=s=128x96:r=30:d=4 ";
const std::string kTimedSound = "-f lavfi -i sine=r=48000:d=3 ";
const std::string kReorderingEncoders =
    " -c:v libx264 -x264-params b-pyramid=none:b-adapt=0:bframes=2:keyint=30:scenecut=0"
    " -fps_mode vfr -c:a aac ";

struct StreamTimes {
  double tick;                  // of the stream's timescale, in seconds
  std::vector<double> packets;  // when each is presented, in seconds and in file order
};

// With the edit lists applied.
std::vector<StreamTimes> PresentationTimes(const std::string& file) {
  std::vector<StreamTimes> streams;
  for (const ProbeRecord& stream : Probe(file, "-show_entries stream=time_base")) {
    const std::string& base = stream.at("time_base");  // such as "1/90000"
    StreamTimes& times = streams.emplace_back();
    times.tick = 1 / std::stod(base.substr(base.find('/') + 1));
    for (const Packet& packet : ProbePackets(file, std::to_string(streams.size() - 1))) {
      times.packets.push_back(static_cast<double>(packet.pts) * times.tick);
    }
  }
  return streams;
}

// All tracks move together, so that the earliest sample is presented at 0. Every sample keeps its
// place on that line to within one unit of its output track's timescale.
void ExpectPresentedAsBefore(const std::string& input) {
  const std::vector<StreamTimes> before = PresentationTimes(input);
  const std::vector<StreamTimes> after = PresentationTimes(Remux(input));
  ASSERT_EQ(after.size(), before.size());
  double earliest = before[0].packets.at(0);
  for (const StreamTimes& stream : before)
    earliest = std::min(earliest, std::ranges::min(stream.packets));
  for (size_t stream = 0; stream < before.size(); ++stream) {
    ASSERT_EQ(after[stream].packets.size(), before[stream].packets.size()) << stream;
    for (size_t n = 0; n < before[stream].packets.size(); ++n) {
      EXPECT_NEAR(after[stream].packets[n], before[stream].packets[n] - earliest,
                  after[stream].tick)
          << input << ", stream " << stream << ", packet " << n;
    }
  }
}

TEST(RemuxTimes, PresentEachPictureWhenItsInputDoes) {
  const std::pair<const char*, std::string> clips[] = {
      {"dropped.mp4", kTimedPictures + "-vf 'select=not(eq(mod(n\\,17)\\,16))'"},
      {"gap.mp4", kTimedPictures + "-vf 'setpts=PTS+gte(N\\,60)*3/TB'"},
      {"uneven.mp4", kTimedPictures + "-vf 'setpts=N*N/900/TB'"},
      // An edit cuts off what the encoder put before the sound: the pictures move by as much.
      {"sound.mp4", kTimedPictures + kTimedSound + "-map 0 -map 1"},
      {"late.mp4", kTimedPictures + "-itsoffset 0.5 " + kTimedSound + "-map 0 -map 1"},
  };
  for (const auto& [name, arguments] : clips) {
    const std::string clip = MakeClip(name, arguments + kReorderingEncoders);
    ASSERT_NE(ProbePictureTypes(clip).find('B'), std::string::npos) << name;
    ExpectPresentedAsBefore(clip);
  }
}

// The summary tells of the file that was written, in every layout: the length of its movie, the
// tracks that hold samples, its chapters' among them, and a line for each that came out without
// any.
TEST(RemuxTimes, SummariseTheMovieThatWasWritten) {
  const std::string sound =
      MakeClip("sound_and_pictures.mp4",
               kTimedPictures + kTimedSound + "-map 0 -map 1" + kReorderingEncoders);
  const struct {
    std::string input;
    std::string emptyTrack = "";
    std::string options = "";
  } cases[] = {
      {sound},
      {sound, "", "--chapter 0=One --chapter 2=Two"},
      // The sound's three seconds and more, behind its delay.
      {MakeClip("late_and_long.mp4", "-f lavfi -i testsrc=s=128x96:r=30:d=2 -itsoffset 1.5 " +
                                         kTimedSound + "-map 0 -map 1" + kReorderingEncoders)},
      // x264's B pictures, which move the start of the edit list into the media.
      {MakeClip("pyramids.mp4", kTimedPictures + "-c:v libx264")},
      // Sound that ends before the first picture, which the multiplexer drops.
      {MakeClip("pictures_late.mp4",
                "-itsoffset 10 -i " + sound + " -i " + sound + " -map 0:v -map 1:a -c copy"),
       "track 2"},
  };
  const char* layouts[] = {"-o ", "--fast-save -o ", "-o - | cat >"};
  for (const auto& c : cases) {
    for (const char* layout : layouts) {
      SCOPED_TRACE(c.input + " " + layout);
      const std::string output = ScratchPath("output.mp4");
      const CommandResult result =
          RunCommand(kRemux + c.options + " " + c.input + " " + layout + output);
      ASSERT_EQ(result.status, 0) << result.errors;
      int tracks = 0;
      double seconds = 0;
      const size_t figures = result.errors.rfind(": ");  // behind the name of the output
      ASSERT_EQ(std::sscanf(result.errors.c_str() + figures, ": %d %*s %lf s", &tracks, &seconds),
                2)
          << result.errors;
      EXPECT_NEAR(seconds, std::stod(ProbeValues(output, "format=duration")), 0.05);
      // As the tables count them: ffprobe reads no packets of chapters, and says N/A for none.
      std::istringstream counts(ProbeValues(output, "stream=nb_frames"));
      EXPECT_EQ(tracks, std::ranges::count_if(
                            std::istream_iterator<std::string>(counts),
                            std::istream_iterator<std::string>(),
                            [](const std::string& n) { return std::atoi(n.c_str()) > 0; }));
      const std::string emptyLine =
          "remux: " + c.emptyTrack + " of " + c.input + " came out without samples\n";
      EXPECT_EQ(result.errors.find(emptyLine) != std::string::npos, !c.emptyTrack.empty())
          << result.errors;
    }
  }
}

// QuickTime's writers store offsets below zero under version 0 of 'ctts' as well as under 1.
TEST(RemuxTimes, PresentPicturesBeforeTheyAreDecodedUnderEitherVersionOfTheirOffsets) {
  const std::string path = "moov/trak/mdia/minf/stbl/ctts";
  for (const std::string format : {"mov", "mp4"}) {
    const std::string clip =
        MakeClip("negative." + format,
                 "-f lavfi -i testsrc2=s=160x120:r=30:d=4 -c:v libx264 -x264-params "
                 "b-pyramid=none:bframes=3:keyint=30 -movflags negative_cts_offsets");
    const Bytes file = LoadFile(clip);
    const std::vector<uint32_t> words = BoxWords(file, path);
    ASSERT_EQ(words.at(0), 0x01000000U) << format;  // version 1, no flags
    ASSERT_TRUE(
        std::ranges::any_of(words, [](uint32_t word) { return static_cast<int32_t>(word) < 0; }));
    ExpectPresentedAsBefore(clip);
    Bytes version0 = file;
    Bytes ctts = ToBytes(FindBox(file, path));
    ctts.at(8) = 0;  // the version
    ReplaceBox(&version0, path, ctts);
    ExpectPresentedAsBefore(Saved("version0." + format, version0));
  }
}

// Fragments of a stream that was cut into pieces, from the second piece on.
TEST(RemuxTimes, KeepTheDistanceBetweenFragmentedTracksThatStartLate) {
  const std::string pieces = ScratchPath("pieces");
  const std::string joined = ScratchPath("joined.mp4");
  OutputOf("mkdir " + pieces + " && cd " + pieces + " && ffmpeg -nostdin -v error " +
           kTimedPictures + kTimedSound + "-map 0 -map 1" + kReorderingEncoders +
           "-f hls -hls_time 1 -hls_segment_type fmp4 -hls_fmp4_init_filename init.mp4 list.m3u8"
           " && cat init.mp4 list1.m4s list2.m4s >" +
           joined);
  ExpectPresentedAsBefore(joined);
}

}  // namespace

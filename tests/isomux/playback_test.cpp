// What independent readers make of the filter's files.

#include <gtest/gtest.h>

#include <ctime>

#include "support/box_finder.h"
#include "support/media_programs.h"
#include "support/recording.h"
#include "support/test_subtitle_control.h"
#include "support/video_types.h"

namespace {

// ffprobe warns of every chapter track that it has no decoder for it.
const std::string kChaptersAllowed = "-v error ";

ProbeRecord ProbeStream(const RecordedFile& file, int index) {
  return Probe(file.path,
               kChaptersAllowed + "-show_streams -select_streams " + std::to_string(index))
      .at(0);
}

// Every sample is there, with its sync flag, and is shown within a tick of the time it was sent
// for.
void ExpectSameTimes(const RecordedFile& file, int index, const TestStream& stream) {
  const double timescale = std::stod(ProbeStream(file, index).at("time_base").substr(2));
  const std::vector<Packet> packets = ProbePackets(file.path, std::to_string(index));
  ASSERT_EQ(packets.size(), stream.samples.size());
  for (size_t i = 0; i < packets.size(); ++i) {
    EXPECT_NEAR(packets[i].pts, *stream.samples[i].start * timescale / kSecond, 1) << i;
    EXPECT_EQ(packets[i].sync, stream.samples[i].sync) << i;
  }
}

// "start end text" for each subtitle, in the notation of SubRip.
std::string SubtitlesOf(const RecordedFile& file, const std::string& stream) {
  const std::string plainText =
      R"(sed -n 's/\r//; s/<[^>]*>//g; s/{[^}]*}//; s/ -->//; /[^0-9]/p')";
  return OutputOf("ffmpeg -v warning -copyts -i " + file.path + " -map 0:" + stream +
                  " -f srt - | " + plainText + " | xargs");
}

TEST(Playback, EveryVideoCodecComesBackWholeAndOnTimeFromOneFile) {
  const struct {
    Codec codec;
    const char* tag;
  } cases[] = {{Codec::H264, "avc1"},  {Codec::Mjpeg, "jpeg"},         {Codec::H265, "hvc1"},
               {Codec::Mpeg4, "mp4v"}, {Codec::TwoFieldMjpeg, "mjpa"}, {Codec::H263, "s263"},
               {Codec::Yuy2, "yuvs"},  {Codec::Uyvy, "2vuy"}};
  Recording recording;
  for (const auto& c : cases) recording.AddInput(EncodedStream(c.codec));
  const RecordedFile file = recording.Record();

  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    const TestStream& stream = EncodedStream(c.codec);
    EXPECT_EQ(ChildTypes(file.bytes, TablePath(index, "stsd")), c.tag);
    EXPECT_EQ(DecodePictures(file.path, std::to_string(index)), DecodePictures(stream.clip));
    ExpectSameTimes(file, index++, stream);
  }
}

TEST(Playback, EveryAudioCodecComesBackWholeAndOnTime) {
  const Codec codecs[] = {Codec::Aac, Codec::Amr, Codec::Pcm};
  Recording recording;
  for (const Codec codec : codecs) recording.AddInput(EncodedStream(codec));
  const RecordedFile file = recording.Record();

  for (int index = 0; index < 3; ++index) {
    const TestStream& stream = EncodedStream(codecs[index]);
    EXPECT_TRUE(DecodeSound(file.path, std::to_string(index)) == DecodeSound(stream.clip)) << index;
    // A reader groups the frames of PCM as it likes.
    if (codecs[index] != Codec::Pcm) ExpectSameTimes(file, index, stream);
  }
  EXPECT_EQ(ProbeStream(file, 2).at("duration_ts"), "88200");
}

TEST(Playback, EveryLayoutHoldsTheSameRecording) {
  const TestStream& video = EncodedStream(Codec::H264);
  const TestStream& sound = EncodedStream(Codec::Aac);
  for (const FileLayout layout : kLayouts) {
    SCOPED_TRACE(layout);
    const RecordedFile file = Record({video, sound}, layout);
    EXPECT_EQ(ChildTypes(file.bytes),
              layout == FileLayout::FastSave ? "ftyp mdat uuid moov" : "ftyp uuid moov mdat");
    EXPECT_EQ(DecodePictures(file.path), DecodePictures(video.clip));
    EXPECT_TRUE(DecodeSound(file.path) == DecodeSound(sound.clip));
    EXPECT_EQ(OutputOf("mediainfo --Inform='Video;%Format% %FrameCount% %Duration%' " + file.path),
              "AVC 50 2000\n");
  }
}

TEST(Playback, ALateTrackIsDelayedAndLosesNothing) {
  const TestStream& video = EncodedStream(Codec::H264);
  const TestStream lateSound = EncodedStream(Codec::Aac).Delayed(kSecond / 2);
  const TestStream lateVideo = video.Delayed(kSecond);
  // The movie begins with its earliest sample, whatever the clock read then.
  const TestStream inputs[] = {video.Delayed(60 * kSecond), lateSound.Delayed(60 * kSecond),
                               lateVideo.Delayed(60 * kSecond)};
  const RecordedFile file = Record({inputs[0], inputs[1], inputs[2]});
  ExpectSameTimes(file, 0, video);
  ExpectSameTimes(file, 1, lateSound);
  ExpectSameTimes(file, 2, lateVideo);
  EXPECT_TRUE(DecodeSound(file.path) == DecodeSound(lateSound.clip));
  EXPECT_EQ(Probe(file.path, "-show_format").at(0).at("duration"), "3.000000");
}

TEST(Playback, StoppingInMidStreamLeavesAPlayableFileAndTheFilterRunsAgain) {
  const TestStream& video = EncodedStream(Codec::H263);
  const std::vector<std::string> pictures = DecodePictures(video.clip);
  for (const FileLayout layout : kLayouts) {
    SCOPED_TRACE(layout);
    Recording recording(layout, {.takesSamplesWhenStopped = layout == FileLayout::TemporaryFile});
    recording.AddInput(video);
    recording.AddInput(EncodedStream(Codec::Amr));
    ASSERT_EQ(recording.Run(), S_OK);
    ASSERT_EQ(recording.SendUntil(1'600 * kMillisecond), S_OK);
    ASSERT_EQ(recording.graph.Stop(), S_OK);
    EXPECT_EQ(recording.graph.DrainEvents(), GraphEventList());
    EXPECT_EQ(DecodePictures(recording.File().path),
              std::vector(pictures.begin(), pictures.begin() + 40));
    EXPECT_EQ(DecodePictures(recording.Record().path), pictures);
  }
}

TEST(Playback, SubtitlesFromAPinAndFromTheControlAreShownForTheirTimes) {
  const InstalledSubtitleControl control;
  Recording recording;
  recording.AddInput(PlainVideo(7 * kSecond));
  recording.AddInput({SubtitleType("fra"),
                      {Text("un", kSecond, 2 * kSecond), Text("deux", 4 * kSecond, 5 * kSecond)}});
  ASSERT_EQ(control->AddStream(7, "deu"), S_OK);
  control->onStart = [&] {
    EXPECT_EQ(control->Send(7, Text("eins", 2 * kSecond, 3 * kSecond)), S_OK);
    EXPECT_EQ(control->Send(7, Text("zw\xC3\xB6lf", 5 * kSecond, 6 * kSecond)), S_OK);
    return control->callback->OnEndOfStream(7);
  };
  const RecordedFile file = recording.Record();
  EXPECT_EQ(SubtitlesOf(file, "1"),
            "00:00:01,000 00:00:02,000 un 00:00:04,000 00:00:05,000 deux\n");
  EXPECT_EQ(SubtitlesOf(file, "2"),
            "00:00:02,000 00:00:03,000 eins 00:00:05,000 00:00:06,000 zw\xC3\xB6lf\n");
  EXPECT_EQ(ProbeStream(file, 1).at("tag:language"), "fra");
  EXPECT_EQ(ProbeStream(file, 2).at("tag:language"), "deu");
}

TEST(Playback, ALastSubtitleLongerThanOneSampleStaysUntilItsStop) {
  const InstalledSubtitleControl control;
  Recording recording;
  recording.AddInput(PlainVideo(kSecond));
  const TestSample text = Text("long", kSecond / 2, 3'000 * kSecond + kSecond / 2);
  recording.AddInput({SubtitleType(), {text}});
  ASSERT_EQ(control->AddStream(7), S_OK);
  control->onStart = [&] {
    EXPECT_EQ(control->Send(7, text), S_OK);
    return control->callback->OnEndOfStream(7);
  };
  const RecordedFile file = recording.Record();
  for (const int stream : {1, 2}) {
    SCOPED_TRACE(stream);
    EXPECT_EQ(SubtitlesOf(file, std::to_string(stream)),
              "00:00:00,500 00:35:47,500 long 00:35:47,500 00:50:00,500 long\n");
    EXPECT_EQ(ProbeStream(file, stream).at("duration"), "3000.500000");
  }
}

TEST(Playback, ChaptersOfSoundAloneAreFound) {
  Recording recording;
  ASSERT_EQ(recording.mux->put_OutputType(IsoMux_OutputType_iPod), S_OK);
  recording.AddInput(EncodedStream(Codec::Aac));
  ASSERT_EQ(recording.mux->AddMarker(Bstr(OLESTR("One")).Get(), 0, 0), S_OK);
  ASSERT_EQ(recording.mux->AddMarker(Bstr(OLESTR("Two")).Get(), 1, 0), S_OK);
  const RecordedFile file = recording.Record();

  std::string chapters;
  for (ProbeRecord& chapter : Probe(file.path, kChaptersAllowed + "-show_chapters")) {
    chapters += chapter["start"] + "-" + chapter["end"] + ":" + chapter["tag:title"] + " ";
  }
  EXPECT_EQ(chapters, "0-1000:One 1000-2027:Two ");
  EXPECT_EQ(OutputOf("mediainfo --Inform='Menu;%Menu For%' " + file.path), "1\n");
}

TEST(Playback, ChaptersRotationAspectAndHighSampleRatesAreWhatWasSet) {
  TestStream video = EncodedStream(Codec::H265).Delayed(0);
  ASSERT_EQ(ConvertToVideoInfo2(video.type), S_OK);
  SetPictureAspect(FormatAs<VIDEOINFOHEADER2>(video.type), {16, 9});
  Recording recording;
  recording.AddInput(video, 90);
  recording.AddInput(NoiseStream(AudioType(MEDIASUBTYPE_PCM, 96'000, 1, 24), 2, kSecond, 288'000));
  for (const auto& [text, time] :
       {std::pair(OLESTR("Zo\u00EB"), 1.25), {OLESTR("One"), 0.5}, {OLESTR("Too late"), 2.5}}) {
    ASSERT_EQ(recording.mux->AddMarker(Bstr(text).Get(), time, 0), S_OK);
  }
  const RecordedFile file = recording.Record();

  std::string chapters;
  for (ProbeRecord& chapter : Probe(file.path, kChaptersAllowed + "-show_chapters")) {
    chapters += chapter["start"] + "-" + chapter["end"] + ":" + chapter["tag:title"] + " ";
  }
  EXPECT_EQ(chapters, "0-500: 500-1250:One 1250-2000:Zo\xC3\xAB ");
  EXPECT_EQ(ProbeStream(file, 0).at("display_aspect_ratio"), "16:9");
  EXPECT_EQ(OutputOf("mediainfo --Inform='Video;%Rotation%' " + file.path), "90.000\n");
  EXPECT_EQ(ProbeStream(file, 1).at("sample_rate"), "96000");
  EXPECT_EQ(DecodeSound(file.path).size(), 2u * 96'000 * 2);
}

TEST(Playback, EveryHeaderIsStampedWithTheTimeOfRecordingInSecondsSince1904) {
  const TestStream& sound = EncodedStream(Codec::Aac);
  Recording recording;
  recording.AddInput(sound);
  ASSERT_EQ(recording.mux->AddMarker(nullptr, 0, 0), S_OK);
  const std::time_t before = std::time(nullptr);
  const RecordedFile file = recording.Record();
  const std::time_t after = std::time(nullptr);

  constexpr uint32_t kFrom1904To1970 = 2'082'844'800;
  for (const char* header : {"moov/mvhd", "moov/trak[0]/tkhd", "moov/trak[0]/mdia/mdhd",
                             "moov/trak[1]/tkhd", "moov/trak[1]/mdia/mdhd"}) {
    const std::vector<uint32_t> words = BoxWords(file.bytes, header);
    EXPECT_GE(words.at(1), before + kFrom1904To1970) << header;
    EXPECT_LE(words.at(1), after + kFrom1904To1970) << header;
    EXPECT_EQ(words.at(2), words.at(1)) << header;  // modified when it was made
  }

  // ffprobe reads a number below the seconds from 1904 to 1970 as a Unix time, so the boxes alone
  // show that epoch; its text of a time sorts as the time does.
  const auto probeText = [](std::time_t time) {
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000000Z", std::gmtime(&time));
    return std::string(text);
  };
  const std::vector<ProbeRecord> stamps =
      Probe(file.path,
            kChaptersAllowed + "-show_entries format_tags=creation_time:stream_tags=creation_time");
  ASSERT_EQ(stamps.size(), 3u);  // the movie's and its two tracks'
  for (const ProbeRecord& stamp : stamps) {
    EXPECT_GE(stamp.at("tag:creation_time"), probeText(before));
    EXPECT_LE(stamp.at("tag:creation_time"), probeText(after));
  }
}

}  // namespace

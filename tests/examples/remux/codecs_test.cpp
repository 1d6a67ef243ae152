// What remux carries, judged by what ffmpeg decodes from its input and from its output.

#include <algorithm>
#include <sstream>

#include "examples/remux/run_remux.h"
#include "support/spelled_boxes.h"

namespace {

// At 10 pictures a second, 1.2 s make 12 pictures. The blank at the end lets callers append
// further arguments directly.
const std::string kPictures = "-f lavfi -i testsrc=s=128x96:r=10:d=1.2 ";
// As long as the pictures, so a file with either or both lasts 1.2 s.
const std::string kSound = "-f lavfi -i sine=r=32000:d=1.2 ";

// Arguments that give a file one stream for each encoding, all from the same source.
std::string Streams(const std::vector<std::string>& encodings) {
  std::string arguments;
  for (size_t stream = 0; stream < encodings.size(); ++stream) {
    // Each encoding maps the whole input once more. With a single source stream, the number of the
    // output stream is therefore the encoding's place in the list.
    arguments += " -map 0";
    std::istringstream words(encodings[stream]);
    for (std::string word; words >> word;) {
      // A word that begins with '-' counts as an option and gets the stream's number, and other
      // words pass unchanged: "-c mpeg4 -bf 2" in second place becomes "-c:1 mpeg4 -bf:1 2". A
      // value that itself begins with '-' would be taken for an option.
      arguments += " " + word + (word[0] == '-' ? ":" + std::to_string(stream) : "");
    }
  }
  return arguments;
}

// A checksum of the decoded content for each stream of the files. Edit lists, which remux does not
// carry over, are ignored.
std::string Decode(const std::vector<std::string>& files) {
  std::string inputs, maps;
  for (size_t i = 0; i < files.size(); ++i) {
    inputs += " -guess_layout_max 0 -ignore_editlist 1 -threads 1 -i " + files[i];
    // Every stream of every input is mapped, in the order of the inputs. Several inputs thus give
    // the same list as one file that holds all their tracks in that order, which is what lets
    // inputs and output be compared as strings.
    maps += " -map " + std::to_string(i);
  }
  // Passthrough keeps ffmpeg from repeating or dropping pictures to even out their rate, which
  // would change the checksums. These cover content and not times, so tests of timing need
  // ffprobe.
  return OutputOf("ffmpeg -nostdin -v error" + inputs + maps +
                  " -fps_mode passthrough -c:a pcm_s32le -c:s text -f streamhash -");
}

void ExpectCarriedInEveryLayout(const std::vector<std::string>& inputs) {
  const struct {
    // Remux puts the path of the new file right behind the output option. The last layout
    // therefore ends in "| cat >" and the path: remux streams to its standard output, and cat
    // writes the file.
    const char* arguments;
    const char* outputOption;
    const char* boxes;
  } layouts[] = {{"", "-o ", "ftyp moov mdat"},
                 {"--fast-save", "-o ", "ftyp mdat moov"},
                 {"", "-o - | cat >", "ftyp moov mdat"}};
  // All inputs go into one output, so the expected checksums are those of all inputs together, and
  // serve for each layout.
  const std::string expected = Decode(inputs);
  std::string names;
  // Each name brings its own blank in front, which also separates the first from an option such as
  // --fast-save.
  for (const std::string& input : inputs) names += " " + input;
  for (const auto& layout : layouts) {
    const std::string output = Remux(layout.arguments + names, layout.outputOption);
    EXPECT_EQ(ChildTypes(LoadFile(output)), layout.boxes);
    EXPECT_EQ(Decode({output}), expected) << layout.arguments << layout.outputOption;
  }
}

std::string TextFile(const std::string& name, const std::string& text) {
  const std::string path = ScratchPath(name);
  SaveFile(path, BytesOfText(text));
  return path;
}

TEST(Remux, CarriesEveryVideoCodec) {
  // Used twice below: once under ffmpeg's default name for the sample description, 'hev1', and
  // once under 'hvc1'.
  const std::string x265 =
      "-c libx265 -pix_fmt yuv420p -x265-params log-level=none:b-pyramid=0:pools=none ";
  ExpectCarriedInEveryLayout({
      MakeClip("video.mp4",
               kPictures + Streams({"-c libx264 -b-pyramid none -g 5", x265, x265 + "-tag hvc1",
                                    "-c mpeg4 -bf 2", "-c mjpeg"})),
      MakeClip("video.3gp", kPictures + "-c:v h263"),
      MakeClip("video.mov",
               kPictures + Streams({"-c h263", "-c mjpeg", "-c rawvideo -pix_fmt uyvy422",
                                    "-c rawvideo -pix_fmt yuyv422 -tag yuvs",
                                    "-c rawvideo -pix_fmt yuyv422 -tag yuv2"})),
  });
}

// Some encoders leave the configuration of MPEG-4 Visual out of the sample description, and repeat
// it in the stream ahead of each key frame.
TEST(Remux, CarriesMpeg4VisualWhoseConfigurationTravelsInTheStream) {
  const std::string esds = "moov/trak/mdia/minf/stbl/stsd/mp4v/esds";
  const Bytes without = Boxes("[esds #0 0315 0001 00 040D 20 11 000000 #0 #0 0601 02]");
  // The filter repeats the configuration in the stream but leaves it in the 'esds' too. Only
  // replacing that box makes the stream the one place that has it.
  Bytes file = LoadFile(MakeClip("in_stream.mp4", kPictures + "-c:v mpeg4 -bsf:v dump_extra"));
  ReplaceBox(&file, esds, without);
  const std::string input = Saved("in_stream_only.mp4", file);
  ExpectCarriedInEveryLayout({input});
  for (const char* type : {"mp4", "3gp"}) {
    // The same descriptors, with the rates and the buffer size that the multiplexer measured.
    const Bytes output = LoadFile(Remux("--type " + std::string(type) + " " + input));
    const ByteView written = FindBox(output, esds);
    // Equal sizes show that no configuration was added to the descriptors. The check must also
    // come first and end the test, since last(3) on a shorter view is undefined.
    ASSERT_EQ(written.size(), without.size()) << type;
    EXPECT_EQ(ToBytes(written.last(3)), Hex("0601 02")) << type;
  }
}

TEST(Remux, CarriesEveryAudioCodec) {
  // ffmpeg has no AMR encoder of its own, so sox makes the tone, at the 8000 Hz and one channel of
  // narrowband AMR, and ffmpeg only copies it into the 3gp file.
  const std::string amr = ScratchPath("tone.amr-nb");
  OutputOf("sox -n -r 8000 -c 1 " + amr + " synth 1 sine 440 gain -6");
  ExpectCarriedInEveryLayout({
      MakeClip("audio.mp4", kSound + Streams({"-c aac", "-c aac -ar 96000 -ac 2"})),
      MakeClip("audio.3gp", "-i " + amr + " -c copy"),
      MakeClip("audio.mov", kSound + Streams({"-c aac", "-c pcm_s16le -ac 2", "-c pcm_s16be",
                                              "-c pcm_u8", "-c pcm_s8"})),
  });
}

// ffmpeg describes PCM at a rate beyond 16 bits in QuickTime's version 2 sound description, named
// 'lpcm'. This is the clip's file with that description of a track under the name of another PCM
// codec.
Bytes Version2Pcm(const std::string& arguments, const char (&type)[5], int track = 0) {
  // 96000 does not fit into 16 bits, whose largest value is 65535, and so brings about the version
  // 2 description.
  const std::string clip = MakeClip("lpcm.mov", arguments + " -ar 96000");
  const std::string path = "moov/trak[" + std::to_string(track) + "]/mdia/minf/stbl/stsd/lpcm";
  Bytes file = LoadFile(clip);
  // The version is the upper half of the third word: 0x00020000 >> 16 is 2. A clip with another
  // version would not test what the callers mean to test.
  EXPECT_EQ(BoxWords(file, path).at(2) >> 16, 2U);  // the version, behind the data reference
  Bytes entry = ToBytes(FindBox(file, path));
  // The box begins with its size in 4 bytes, and its type follows. Four characters replace four,
  // without the terminating zero of the literal, so the size stays right.
  std::copy_n(type, 4, entry.begin() + 4);
  ReplaceBox(&file, path, entry);
  return file;
}

TEST(Remux, CarriesEightBitSoundUnderAVersion2Description) {
  const std::string inputs[] = {
      // Pictures, the movie box and more lie behind the sound's last chunk.
      Saved("followed.mov",
            Join({Version2Pcm(kPictures + kSound + "-c:v mpeg4 -c:a pcm_s8", "sowt", 1),
                  Boxes("[free *300000]")})),
      // The sound's last chunk ends the file.
      Saved("last.mov", Version2Pcm(kSound + "-c:a pcm_s8 -movflags +faststart", "twos")),
      Saved("unsigned.mov", Version2Pcm(kSound + "-c:a pcm_u8", "raw ")),
  };
  // One input at a time, because what lies behind the sound's last chunk in its own file is part
  // of each case.
  for (const std::string& input : inputs) ExpectCarriedInEveryLayout({input});
}

TEST(Remux, RefusesTheSoundThatItRefusedBeforeUnderAVersion2Description) {
  const struct {
    std::string input;
    const char* reason;
  } cases[] = {
      {MakeClip("lpcm.mov", kSound + "-c:a pcm_s8 -ar 96000"), "'lpcm'"},
      {Saved("wide_raw.mov", Version2Pcm(kSound + "-c:a pcm_s16le", "raw ")),
       "'raw ' with 16 bits"},
  };
  for (const auto& c : cases) {
    const CommandResult result = RunCommand(kRemux + c.input + " -o " + ScratchPath("out.mp4"));
    EXPECT_EQ(result.status, 1);
    // The whole error output is compared, so nothing else may be said. The only track is skipped,
    // which leaves nothing to write and makes the status 1.
    EXPECT_EQ(result.errors, "remux: skipping track 1 of " + c.input +
                                 ": the multiplexer cannot carry " + c.reason +
                                 "\nremux: no track can be carried\n");
  }
}

TEST(Remux, CarriesFragmentedFiles) {
  // The sound is mapped twice, for AAC and for PCM. A key frame at least every 4 of the 12
  // pictures gives three fragments or more. With empty_moov the movie box describes no samples,
  // and without it the movie box describes those of the first fragment.
  const std::string streams =
      kPictures + kSound +
      "-map 0 -map 1 -map 1 -c:v libx264 -b-pyramid none -g 4 -c:a:0 aac -c:a:1 pcm_s16le ";
  ExpectCarriedInEveryLayout({MakeClip("empty.mov", streams + "-movflags frag_keyframe+empty_moov"),
                              MakeClip("filled.mov", streams + "-movflags frag_keyframe")});
}

// Written just as ffmpeg writes SRT, for the output is compared with it as text. The cues leave
// gaps, such as from 0.5 to 0.9 s, and hold letters beyond ASCII and a line break.
const std::string kCues =
    "1\n00:00:00,200 --> 00:00:00,500\nGrüße\n\n2\n00:00:00,900 --> 00:00:01,100\nTwo\nlines\n\n";
// Tracks count from 0 here: the pictures are trak[0] and the text is trak[1].
const std::string kTextHeader = "moov/trak[1]/mdia/minf/nmhd";

// Pictures, and the cues in German.
std::string TextClip() {
  return MakeClip("text.mp4", kPictures + "-i " + TextFile("cues.srt", kCues) +
                                  " -c:v mpeg4 -c:s mov_text -metadata:s:s language=deu");
}

TEST(Remux, CarriesTimedTextWithItsTimesAndItsLanguage) {
  const std::string clip = TextClip();
  // Some writers leave the media header out, and only the handler says that the track holds text.
  Bytes file = LoadFile(clip);
  // An empty replacement removes the box.
  ReplaceBox(&file, kTextHeader, {});
  for (const std::string& input : {clip, Saved("text_without_header.mp4", file)}) {
    ExpectCarriedInEveryLayout({input});
    const std::string output = Remux(input);
    std::string text = OutputOf("ffmpeg -nostdin -v error -i " + output + " -c:s text -f srt -");
    // Carriage returns are dropped, so that only the cues' numbers, times and text are compared.
    std::erase(text, '\r');
    EXPECT_EQ(text, kCues) << input;
    EXPECT_EQ(ProbeValues(output, "stream_tags=language -select_streams s"), "deu ") << input;
  }
}

TEST(Remux, SaysSoWhenNothingTellsWhatKindOfTrackItIs) {
  Bytes file = LoadFile(TextClip());
  ReplaceBox(&file, kTextHeader, {});
  const std::string handler = "moov/trak[1]/mdia/hdlr";
  Bytes box = ToBytes(FindBox(file, handler));
  // The offset counts from the start of the box: 8 bytes of size and type, 4 of version and flags,
  // 4 of pre_defined. The new handler is as long as the old one, so the box keeps its size.
  std::ranges::copy(std::string_view("none"), box.begin() + 16);  // behind version and pre_defined
  ReplaceBox(&file, handler, box);
  const std::string input = Saved("text_of_no_kind.mp4", file);
  const CommandResult result = RunCommand(kRemux + input + " -o " + ScratchPath("output.mp4"));
  // The pictures are still carried, so the skipped track is no failure. Messages count tracks from
  // 1, which makes trak[1] track 2.
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.errors.find("remux: skipping track 2 of " + input +
                               ": neither its media header nor its handler says what kind of "
                               "track it is\n"),
            std::string::npos)
      << result.errors;
}

TEST(Remux, KeepsTimesSyncSamplesRotationAndPixelAspect) {
  // The times are compared below as ticks, not as seconds, so the clip needs the same timescale as
  // the output.
  const std::string plain = MakeClip(
      "wide.mp4",
      kPictures +
          "-vf setsar=12/11 -c:v libx264 -b-pyramid none -g 5 -video_track_timescale 90000");
  const std::string clip =
      MakeClip("turned.mp4", "-i " + plain + " -c copy -metadata:s:v rotate=90");
  const std::string output = Remux(clip);
  for (const char* entries :
       {"packet=pts,flags", "stream=sample_aspect_ratio:stream_side_data=rotation"}) {
    EXPECT_EQ(ProbeValues(output, entries), ProbeValues(clip, entries));
  }
  // The box is read as well, because ffprobe can also learn the aspect from the H.264 stream
  // itself.
  EXPECT_EQ(BoxWords(LoadFile(output), "moov/trak/mdia/minf/stbl/stsd/avc1/pasp"),
            (std::vector<uint32_t>{12, 11}));

  const std::string jpeg = MakeClip("wide.mov", kPictures + "-vf setsar=2 -c:v mjpeg");
  const char* entry = "moov/trak/mdia/minf/stbl/stsd/jpeg";
  EXPECT_EQ(ChildTypes(LoadFile(Remux(jpeg)), entry), ChildTypes(LoadFile(jpeg), entry));
}

// Without an 'stss' every sample is a sync sample, and with an empty one none is.
TEST(Remux, KeepsEverySampleOfATrackWithoutSyncSamples) {
  const std::string clip =
      MakeClip("groups.mp4", "-f lavfi -i testsrc=s=128x96:r=25:d=4 -c:v libx264 -g 25");
  const std::string path = "moov/trak/mdia/minf/stbl/stss";
  // Version and flags, the count, then sample numbers from 1. A group of 25 pictures among 100
  // starts at 1, 26, 51 and 76. The cases below rest on this table being there.
  ASSERT_EQ(BoxWords(LoadFile(clip), path), (std::vector<uint32_t>{0, 4, 1, 26, 51, 76}));
  std::vector<uint32_t> everySample = {0, 100};
  for (uint32_t n = 1; n <= 100; ++n) everySample.push_back(n);
  const struct {
    const char* name;
    Bytes syncSamples;
    // The table expected in the output. An empty one must stay, since leaving it out would turn
    // every sample into a sync sample. A missing one is written out as all the numbers from 1 to
    // 100.
    std::vector<uint32_t> written;
  } cases[] = {{"no_sync_sample.mp4", Boxes("[stss #0 #0]"), {0, 0}},
               {"no_sync_table.mp4", {}, everySample}};
  for (const auto& c : cases) {
    Bytes file = LoadFile(clip);
    ReplaceBox(&file, path, c.syncSamples);
    const std::string input = Saved(c.name, file);
    ExpectCarriedInEveryLayout({input});
    EXPECT_EQ(BoxWords(LoadFile(Remux(input)), path), c.written) << c.name;
  }
}

TEST(Remux, KeepsTheDisplayOrderOfH265WithParameterSetsInEverySample) {
  const std::string clip = MakeClip(
      "repeated.mp4", kPictures +
                          "-c:v libx265 -x265-params log-level=none:b-pyramid=0:pools=none "
                          "-bsf:v dump_extra=freq=all -video_track_timescale 90000");
  const std::string entries = "packet=pts,flags";
  EXPECT_EQ(ProbeValues(Remux(clip), entries), ProbeValues(clip, entries));
  // Without B pictures, display order would equal decoding order and the comparison above would
  // prove little.
  EXPECT_NE(ProbeValues(clip, "frame=pict_type").find('B'), std::string::npos);
}

TEST(Remux, SaysWhichTracksItSkipsAndRelabelsNone) {
  const std::string chapters = TextFile(
      "chapters.txt", ";FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1\nSTART=0\nEND=1\ntitle=One\n");
  // ffmpeg turns the chapters into a text track behind the three of sound, which is the track 4 in
  // the messages below.
  const std::string sound = MakeClip(
      "mixed.mp4", kSound + "-i " + chapters + Streams({"-c libmp3lame", "-c aac", "-c ac3"}));
  const std::string video = MakeClip("mpeg2.mp4", kPictures + "-c:v mpeg2video");
  const std::string output = ScratchPath("output.mp4");
  const CommandResult result = RunCommand(kRemux + sound + " " + video + " -o " + output);
  const std::string cannot = ": the multiplexer cannot carry ";
  // Notes come in the order of the inputs, and track numbers start again at 1 for each file. Of
  // five tracks only the AAC one is left.
  EXPECT_EQ(result.errors, "remux: skipping track 1 of " + sound + cannot +
                               "'mp4a' of object type 0x6B\n" + "remux: skipping track 3 of " +
                               sound + cannot + "'ac-3'\n" + "remux: skipping track 4 of " + sound +
                               ": it holds chapter titles\n" + "remux: skipping track 1 of " +
                               video + cannot + "'mp4v' of object type 0x61\n" + "remux: wrote " +
                               output + ": 1 track, 1.2 s, " +
                               std::to_string(LoadFile(output).size()) + " bytes\n");
  EXPECT_EQ(ProbeValues(output, "stream=codec_name"), "aac ");
  // This input's one track is skipped, so here the command fails.
  EXPECT_EQ(RunCommand(kRemux + video + " -o " + output).status, 1);
}

TEST(Remux, SkipsTheTracksBeyondTheMultiplexersInputs) {
  std::string inputs;
  for (int i = 0; i < 9; ++i) inputs += kClip + " ";
  const std::string output = ScratchPath("output.mp4");
  const CommandResult result = RunCommand(kRemux + inputs + "-o " + output);
  // All nine inputs have the same name, so the message cannot tell which copy it means. Only its
  // presence is checked.
  EXPECT_NE(result.errors.find("track 2 of " + kClip + ": the multiplexer has no input left"),
            std::string::npos);
  EXPECT_EQ(Probe(output, "-show_entries stream=index").size(), 16U);
}

}  // namespace

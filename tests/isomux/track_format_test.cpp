// From media types to brands, tracks and sample entries.

#include <gtest/gtest.h>

#include "common/media_guids.h"
#include "support/box_finder.h"
#include "support/recording.h"
#include "support/video_types.h"

namespace {

using Words = std::vector<uint32_t>;

TestStream Video(const char (&code)[5]) { return {MakeVideoType({.code = FourCC(code)})}; }
TestStream Audio(const char (&code)[5]) { return {AudioType(FourccSubtype(FourCC(code)), 8'000)}; }

Bytes EntryTail(const RecordedFile& file, const std::string& entry, size_t fields) {
  return ToBytes(FindPayload(file.bytes, TablePath(0, "stsd/" + entry)).subspan(fields));
}

TEST(InputPins, TakeTheListedSubtypesInBothForms) {
  const struct {
    const GUID& major;
    GUID subtype;
    HRESULT answer;
  } cases[] = {
      {MEDIATYPE_Video, FourccSubtype(FourCC("AVC1")), S_OK},
      {MEDIATYPE_Video, IsoSubtype(FourCC("hev1")), S_OK},
      {MEDIATYPE_Video, FourccSubtype(FourCC("H264")), S_FALSE},
      {MEDIATYPE_Video, GuidLiteral("7634706D-0000-0010-8000-00AA00389B72"), S_FALSE},
      {MEDIATYPE_Video, MEDIASUBTYPE_PCM, S_FALSE},
      {MEDIATYPE_Audio, MEDIASUBTYPE_PCM, S_OK},
      {MEDIATYPE_Audio, FourccSubtype(SwapFourCC(3)), S_FALSE},
      {MEDIATYPE_Subtitle, MEDIASUBTYPE_UTF8, S_OK},
      {MEDIATYPE_Subtitle, GUID_NULL, S_FALSE},
  };
  const ComPtr<CMux> mux = MakeMux();
  for (const auto& c : cases) {
    CMediaType type;
    type.SetType(c.major);
    type.SetSubtype(c.subtype);
    EXPECT_EQ(FreePin(mux.Get(), PINDIR_INPUT)->QueryAccept(&type), c.answer) << &c - cases;
  }
}

TEST(OutputPin, ProposesItsTwoByteStreams) {
  const ComPtr<CMux> mux = MakeMux();
  ComPtr<IEnumMediaTypes> types;
  ASSERT_EQ(FreePin(mux.Get(), PINDIR_OUTPUT)->EnumMediaTypes(types.Put()), S_OK);
  std::string proposed;
  for (AM_MEDIA_TYPE* next = nullptr; types->Next(1, &next, nullptr) == S_OK;) {
    const MediaTypePtr type(next);
    EXPECT_EQ(type->majortype, MEDIATYPE_Stream);
    proposed += ToText(BytesOfObject(type->subtype.Data1));
  }
  EXPECT_EQ(proposed, "QISOOSIQ");
}

TEST(Brands, FollowTheOutputTypeAndTheCodecs) {
  const char* const mp4 = "'mp42' 00000000 'mp42isomqt  '";
  const char* const threeGp = "'3gp5' 00000000 '3gp53gp4isommp42qt  '";
  const char* const pspAvc = "'MSNV' 0100002C 'MSNVisommp42qt  '";
  const char* const psp = "'MSNV' 01000121 'MSNVisommp42qt  '";
  const TestStream avc = Video("avc1"), mpeg4 = Video("MP4V"), h263 = Video("H263"),
                   jpeg = Video("MJPG"), aac = Audio("mp4a"), amr = Audio("SAMR"),
                   text = {SubtitleType()};
  const struct {
    uint32_t outputType;
    std::vector<const TestStream*> inputs;
    const char* fileType;
    bool hasPspBoxes = false;
  } cases[] = {
      {IsoMux_OutputType_Default, {&avc, &aac}, pspAvc, true},
      {IsoMux_OutputType_Default, {&avc}, pspAvc},
      {IsoMux_OutputType_Default, {&aac}, psp},
      {IsoMux_OutputType_Default, {&mpeg4, &amr}, threeGp},
      {IsoMux_OutputType_Default, {&h263}, threeGp},
      {IsoMux_OutputType_Default, {&amr}, threeGp},
      {IsoMux_OutputType_Default, {&avc, &amr}, mp4},
      {IsoMux_OutputType_Default, {&avc, &jpeg, &aac}, mp4},
      {IsoMux_OutputType_Default, {&text}, mp4},
      {IsoMux_OutputType_MP4, {&avc, &aac}, mp4},
      {IsoMux_OutputType_PSP, {&jpeg, &amr}, psp, true},
      {IsoMux_OutputType_iPod, {&avc}, "'M4V ' 00000001 'M4V M4A mp42isom'"},
      {IsoMux_OutputType_iPod, {&aac}, "'M4A ' 00000000 'M4A mp42isom'"},
      {IsoMux_OutputType_3GP, {&avc, &aac}, threeGp},
      {7, {&avc, &aac}, mp4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    Recording recording;
    recording.mux->SetSettingsBlock({.size = 8, .outputType = c.outputType, .outputFlags = 1});
    for (const TestStream* input : c.inputs) recording.AddInput(*input);
    const Bytes file = recording.Record().bytes;
    EXPECT_EQ(ToBytes(FindPayload(file, "ftyp")), Hex(c.fileType));
    EXPECT_EQ(ChildTypes(file), c.hasPspBoxes ? "ftyp uuid moov mdat" : "ftyp moov mdat");
    EXPECT_EQ(ChildTypes(file, "moov").ends_with("uuid"), c.hasPspBoxes);
    EXPECT_EQ(ChildTypes(file, "moov/trak").ends_with("uuid"), c.hasPspBoxes);
  }
}

TEST(Tracks, HaveTheBoxesOfTheirKindAndThePspProfileDescribesThem) {
  Recording recording;
  recording.AddInput(NoiseStream(MakeVideoType({.code = FourCC("mp4v"), .size = {320, -240}}), 25,
                                 40 * kMillisecond, 1'000));
  recording.AddInput(NoiseStream(Audio("mp4a").type, 10, 100 * kMillisecond, 800));
  recording.AddInput({SubtitleType()});
  recording.mux->AddMarker(nullptr, 0, 0);
  const Bytes file = recording.Record().bytes;

  const struct {
    const char *track, *information, *tables;
  } tracks[] = {{"tkhd edts mdia uuid tref", "vmhd dinf stbl", "stsd stts stss stsc stsz stco"},
                {"tkhd edts mdia uuid", "smhd dinf stbl", "stsd stts stsc stsz stco"},
                {"tkhd edts mdia uuid", "nmhd dinf stbl", "stsd stts stsc stsz stco"},
                {"tkhd mdia uuid", "stbl", "stsd stts stsc stsz stco"}};
  for (int i = 0; i < 4; ++i) {
    const std::string path = "moov/trak[" + std::to_string(i) + "]";
    EXPECT_EQ(ChildTypes(file, path), tracks[i].track);
    EXPECT_EQ(ChildTypes(file, path + "/mdia/minf"), tracks[i].information);
    EXPECT_EQ(ChildTypes(file, TablePath(i)), tracks[i].tables);
    EXPECT_EQ(BoxWords(file, path + "/tkhd").at(3), i + 1u);
  }
  EXPECT_EQ(BoxWords(file, "moov/trak/tref/chap"), Words{4});
  EXPECT_EQ(BoxWords(file, "moov/mvhd").back(), 5u);
  EXPECT_EQ(BoxWords(file, "moov/trak/tkhd").back(), 240u << 16);

  const Words profile = BoxWords(file, "uuid");
  EXPECT_EQ(Words(profile.begin() + 18, profile.begin() + 22), (Words{64, 64, 8'000, 2}));
  EXPECT_EQ(Words(profile.begin() + 29, profile.begin() + 34),
            (Words{200, 200, 25 << 16, 25 << 16, 320 << 16 | 240}));
}

TEST(Tracks, OfSoundReferToTheChaptersWhenThereIsNoVideo) {
  Recording recording;
  recording.AddInput(NoiseStream(Audio("mp4a").type, 10, 100 * kMillisecond, 800));
  recording.AddInput(PlainSound(kSecond));
  recording.AddInput({SubtitleType()});
  recording.mux->AddMarker(nullptr, 0, 0);
  const Bytes file = recording.Record().bytes;
  for (const char* sound : {"moov/trak[0]", "moov/trak[1]"}) {
    EXPECT_EQ(ChildTypes(file, sound), "tkhd edts mdia tref") << sound;
    EXPECT_EQ(BoxWords(file, std::string(sound) + "/tref/chap"), Words{4}) << sound;
  }
  EXPECT_EQ(ChildTypes(file, "moov/trak[2]"), "tkhd edts mdia");
}

TEST(Tracks, OfTwoFieldJpegKeepTheirFieldOrderWhateverMemoryRunsOutAtTheEnd) {
  const auto field = [](const char* polarity) {
    return Hex(std::string("FFD8 FFE0 0010 'AVI1' ") + polarity +
               "00 0000002C 00000029 FFDB 0003 11 FFC0 0004 2222 FFDA 0003 33 444444 FFD9 000000");
  };
  const TestSample frame{Join({field("01"), field("02")}), 0, 40 * kMillisecond};
  const TestStream video{MakeVideoType({.code = FourCC("MJPG")}), {frame}};
  for (size_t index = 0;; ++index) {
    SCOPED_TRACE(index);
    Recording recording;
    recording.AddInput(video);
    recording.mux->AddMarker(nullptr, 0, 0);  // so that the track refers to the chapters
    ASSERT_EQ(recording.Run(), S_OK);
    ASSERT_EQ(recording.SendUntil(), S_OK);
    const bool struck = recording.EndStreamsFailingAllocation(index);
    ASSERT_EQ(recording.graph.Stop(), S_OK);
    EXPECT_EQ(ChildTypes(recording.File().bytes, TablePath(0, "stsd")), "mjpa");
    if (!struck || HasFailure()) break;
  }
}

TEST(Tracks, OfSubtitlesTakeALanguageOfThreeLettersOnly) {
  constexpr uint16_t kFrench = 0x1A41, kEnglish = 0x15C7;
  const struct {
    const char* isoLang;
    uint16_t packed;
  } cases[] = {{"fra", kFrench}, {"FRA", kFrench},  {"", kEnglish},
               {"fr", kEnglish}, {"fr1", kEnglish}, {"fran", kEnglish}};
  for (const auto& c : cases) {
    const TestStream text{SubtitleType(c.isoLang)};
    const Words header = BoxWords(Record({text}).bytes, "moov/trak/mdia/mdhd");
    EXPECT_EQ(header.at(5) >> 16, c.packed) << c.isoLang;
  }
}

TEST(SampleEntries, FollowTheSpellingOfTheSubtype) {
  constexpr size_t kVisual = 78, kAudio = 28;
  const auto video = [](const char(&code)[5]) {
    return MakeVideoType({.code = FourCC(code), .headerSize = 48, .tail = Hex("00000008 'free'")});
  };
  CMediaType extensible = AudioType(MEDIASUBTYPE_PCM, 48'000, 6, 16, Bytes(22, 1));
  FormatAs<WAVEFORMATEX>(extensible)->wFormatTag = WAVE_FORMAT_EXTENSIBLE;
  const struct {
    TestStream stream;
    const char* entry;
    size_t fields;
    const char* tail;
  } cases[] = {
      {{video("H263")}, "H263", kVisual, "00000008 'free'"},
      {{video("mjpg")}, "jpeg", kVisual, ""},
      {{video("UYVY")}, "2vuy", kVisual, "00000008 'free'"},
      {Video("YUY2"), "yuvs", kVisual, "00000012 'colrnclc' 0001 0001 0001"},
      {Audio("SAMR"), "SAMR", kAudio, ""},
      {{AudioType(MEDIASUBTYPE_PCM, 8'000, 1, 8)}, "raw ", kAudio, ""},
      {{std::move(extensible)}, "sowt", kAudio, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EntryTail(Record({c.stream}), c.entry, c.fields), Hex(c.tail)) << c.entry;
  }
}

TEST(SampleEntries, GetTheirConfigurationFromASequenceHeader) {
  const char* const chain = "0006 6742C01E8C8D 0004 68CE3C80";
  const char* const box = "0000001D 'avcC' 01 42C01E FD E1 0006 6742C01E8C8D 01 0004 68CE3C80";
  const struct {
    uint32_t code;
    const char *header, *entry, *configuration;
  } cases[] = {{FourCC("AVC1"), chain, "avc1", box},
               {FourCC("avc1"), chain, "avc1", box},
               {FourCC("AVC1"), box, "avc1", box},
               {FourCC("mp4v"), "000001B0 01", "mp4v", "05 05 000001B0 01"}};
  for (const auto& c : cases) {
    const Bytes header = Hex(c.header);
    TestStream stream{MakeVideoType({.format = FORMAT_MPEG2Video, .code = c.code, .tail = header})};
    FormatAs<MPEG2VIDEOINFO>(stream.type)->cbSequenceHeader = header.size();
    FormatAs<MPEG2VIDEOINFO>(stream.type)->dwFlags = 2;
    const Bytes boxes = EntryTail(Record({stream}), c.entry, 78);
    EXPECT_FALSE(std::ranges::search(boxes, Hex(c.configuration)).empty()) << &c - cases;
  }
}

TEST(Starting, FailsForAFormatBlockThatCannotDescribeATrack) {
  const auto cut = [](CMediaType type, size_t size) {
    type.ReallocFormatBuffer(size);
    return type;
  };
  const CMediaType types[] = {
      cut(Video("avc1").type, 0),
      cut(Video("avc1").type, 87),
      MakeVideoType({.headerSize = 41}),
      MakeVideoType({.headerSize = 39}),
      MakeVideoType({.size = {65'536, 1}}),
      MakeVideoType({.size = {1, INT32_MIN}}),
      cut(Audio("mp4a").type, 17),
      cut(AudioType(MEDIASUBTYPE_PCM, 8'000, 1, 16, Bytes(2)), 19),
      AudioType(MEDIASUBTYPE_PCM, 0),
  };
  for (const CMediaType& type : types) {
    TestStream stream;
    stream.type.Set(type);
    Recording recording;
    recording.AddInput(PlainVideo(0));
    recording.AddInput(stream);
    EXPECT_EQ(recording.mux->Pause(), VFW_E_INVALID_MEDIA_TYPE) << &type - types;
    EXPECT_TRUE(recording.mux->IsStopped());
  }
}

}  // namespace

/*
 * Checks which media types a track offers and what their format blocks contain, for sound, video
 * and text. Most tests spell a sample entry, wrap it with OneSample into a movie of a single
 * sample, collect the types with Types(), and compare subtypes, header fields and the bytes that
 * follow the header. The length and size of that sample feed the averages in the format, and for
 * some codecs its content fills in what the entry does not say. Where real codec headers are
 * needed, they are cut from a generated clip and spelled into such a movie.
 */
#include "common/fourcc.h"
#include "common/isoread/audio_sample_entry.h"
#include "common/isoread/spelled_movie.h"
#include "common/isoread/vol_header.h"
#include "common/media/media_type.h"
#include "common/media_guids.h"
#include "support/box_finder.h"
#include "support/media_programs.h"
#include "support/scratch.h"

namespace {

// A movie of one sample that lasts half a second.
struct OneSample : TestMovie {
  // The 'mdat' comes first, so that the sample lies at offset 8, right behind the box header,
  // whatever the size of the movie box. At 90000 units a second the duration of 45000 is half a
  // second, and the default 100 bytes then make 200 bytes a second.
  OneSample(const char* mediaHeader, const std::string& entry, const std::string& sample = "*100")
      : TestMovie("[mdat " + sample + "] [moov " +
                  Trak("[stsd #0 #1 " + entry + "] [stts #0 #1 #1 #45000] [stsc #0 #1 #1 #1 #1]" +
                           "[stco #0 #1 #8] [stsz #0 #0 #1 #" +
                           std::to_string(Boxes(sample).size()) + "]",
                       mediaHeader) +
                  "]") {}

  std::vector<CMediaType> Types(HRESULT end = VFW_S_NO_MORE_ITEMS) {
    std::vector<CMediaType> types;
    CMediaType type;
    HRESULT hr = S_OK;
    // The number of types collected so far is the index of the next. The loop stops at the first
    // result other than S_OK, and the caller states whether that should be the regular end of the
    // list or an error.
    while ((hr = Track().GetMediaType(static_cast<int>(types.size()), &type)) == S_OK)
      types.push_back(std::move(type));
    EXPECT_EQ(hr, end);
    return types;
  }
};

std::string Esds(const char* objectType, const std::string& configuration) {
  // Each length counts what follows it: 15 is 1 byte of object type, 12 of filler and 2 for the
  // tag and length of the configuration, and 20 adds 3 bytes and the 2 of the inner descriptor.
  // With one-byte lengths the configuration can have at most 107 bytes, as 128 would set the bit
  // that continues a length.
  const size_t size = Hex(configuration).size();
  const auto length = [](size_t value) { return Spelled(BigEndian<1>(value)); };
  return "[esds #0 03" + length(size + 20) + "*3 04" + length(size + 15) + objectType + " *12 05" +
         length(size) + configuration + "]";
}

// The default picture is 64 by 48 with a depth of 24. The two resolutions, 72 and 150 dots an
// inch, differ so that a mix-up of the axes would show.
std::string VideoEntry(const std::string& type, const std::string& children = "",
                       const std::string& size = "0040 0030", const std::string& depth = "0018") {
  return "[" + type + " *6 0001 *16 " + size + " 00480000 00960000 #0 0001 *32 " + depth +
         " FFFF " + children + "]";
}

std::vector<GUID> SubtypesOf(const std::vector<CMediaType>& types) {
  std::vector<GUID> subtypes;
  for (const CMediaType& type : types) subtypes.push_back(type.subtype);
  return subtypes;
}

// The parameter accepts just literals of four letters, the fifth element being the terminating
// zero, so a mistyped code of another length does not compile.
GUID Iso(const char (&code)[5]) { return IsoSubtype(FourCC(code)); }
GUID Code(const char (&code)[5]) { return FourccSubtype(FourCC(code)); }

TEST(AudioMediaTypes, DescribeEachCodec) {
  const std::string stereo = "0002 0010";
  // AAC is offered under three subtypes. The checks on the format look at the last, whose extra
  // bytes are the bare configuration.
  const std::vector aac = {Iso("mp4a"), Code("mp4a"), WaveFormatSubtype(0xFF)};
  const struct {
    std::string entry;
    std::vector<GUID> subtypes;
    std::vector<uint32_t> format;  // tag, channels, rate, bytes per second, block size, bits
    const char* lastExtraBytes;
  } cases[] = {
      {AudioEntry("sowt", stereo, 48000), {MEDIASUBTYPE_PCM}, {1, 2, 48000, 192000, 4, 16}, ""},
      {AudioEntry("raw ", "0001 0008", 0), {MEDIASUBTYPE_PCM}, {1, 1, 90000, 90000, 1, 8}, ""},
      {AudioEntry("twos", stereo, 90000 & 0xFFFF),
       {MEDIASUBTYPE_PCM},
       {1, 2, 90000, 360000, 4, 16},
       ""},
      // Version 2 fixes the older fields at 3 channels and 16 bits, and has fields of its own.
      {"[sowt *8 0002 *6 0003 0010 *12 40F77000 00000000 #6 7F000000 #16 #12 #12 #1]",
       {MEDIASUBTYPE_PCM},
       {1, 6, 96000, 1152000, 12, 16},
       ""},
      {"[twos *8 0002 *6 0003 0010 FFFE 0000 00010000 #72 40E77000 00000000 #1 7F000000 #8 #14"
       " #1 #1]",
       {MEDIASUBTYPE_PCM},
       {1, 1, 48000, 48000, 1, 8},
       ""},
      {AudioEntry("ulaw", stereo, 8000), {WaveFormatSubtype(7)}, {7, 2, 8000, 200, 1, 8}, ""},
      {AudioEntry("samr", "0002 0008", 1, "[damr 01]"),
       {Iso("samr")},
       {0, 1, 8000, 200, 1, 16},
       "[damr 01]"},
      {AudioEntry("sawb", stereo, 1), {Iso("sawb")}, {0, 1, 16000, 200, 1, 16}, ""},
      {AudioEntry("mp4a", "0001 0010", 1, Esds("40", "1210")),
       aac,
       {255, 2, 44100, 200, 1, 16},
       "1210"},
      {AudioEntry("mp4a", stereo, 1, Esds("40", "1780007E38")),
       aac,
       {255, 8, 252, 200, 1, 16},
       "1780007E38"},
      {AudioEntry("mp4a", stereo, 7, Esds("40", "1688")), aac, {255, 2, 7, 200, 1, 16}, "1688"},
      {AudioEntry("mp4a", stereo, 7, Esds("40", "2B08")), aac, {255, 2, 7, 200, 1, 16}, "2B08"},
      {"[mp4a *8 0001 *6 0002 0010 #0 #0 *16 [wave " + Esds("40", "1188") + "]]",
       aac,
       {255, 1, 48000, 200, 1, 16},
       "1188"},
      // Compressed sound leaves the bits per channel of version 2 at 0.
      {"[mp4a *8 0002 *6 0003 0010 FFFE 0000 00010000 #72 40F77000 00000000 #2 7F000000 #0 #0 #0"
       " #1024 " +
           Esds("40", "1010") + "]",
       aac,
       {255, 2, 96000, 200, 1, 16},
       "1010"},
      {AudioEntry("wma ", stereo, 1, "[wfex 6101 0100 02000000 03000000 0400 0500 0100 AA]"),
       {WaveFormatSubtype(0x161)},
       {0x161, 1, 2, 3, 4, 5},
       "AA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    const std::vector<CMediaType> types = OneSample("smhd", c.entry).Types();
    ASSERT_EQ(SubtypesOf(types), c.subtypes);
    // Taken from the last type, since that is the one for which each case lists its extra bytes.
    const WAVEFORMATEX f = *FormatAs<WAVEFORMATEX>(types.back());
    EXPECT_EQ((std::vector<uint32_t>{f.wFormatTag, f.nChannels, f.nSamplesPerSec, f.nAvgBytesPerSec,
                                     f.nBlockAlign, f.wBitsPerSample}),
              c.format);
    // What follows the header must match in content, and cbSize in length, since a decoder relies
    // on cbSize to find where the extra bytes end.
    EXPECT_EQ(ToBytes(FormatBytes(types.back()).subspan(sizeof f)), Boxes(c.lastExtraBytes));
    EXPECT_EQ(f.cbSize, Boxes(c.lastExtraBytes).size());
  }
  // This format announces one extra byte and ends without it. The very first request has to fail,
  // leaving the list empty.
  EXPECT_TRUE(OneSample("smhd", AudioEntry("wma ", stereo, 1, "[wfex 6101 *14 0100]"))
                  .Types(E_FAIL)
                  .empty());
}

TEST(AudioSampleEntry, TellsAReservedRateFromAConfigurationCutShort) {
  using Result = AudioSampleEntry::ConfigResult;
  const struct {
    const char* configuration;
    Result result;
    // In bits, 1210 is 00010 for the object type, 0100 for 44100 and 0010 for two channels, while
    // 1688 has the reserved rate index 1101. 12 ends within the rate index, F8 before the rest of
    // an extended object type, and 1780 within a rate of 24 bits that is written out.
    uint32_t rate, channels;
  } cases[] = {{"", Result::Read, 0, 0},
               {"1210", Result::Read, 44100, 2},
               {"1688", Result::ReservedRate, 0, 0},
               {"12", Result::CutShort, 0, 0},
               {"F8", Result::CutShort, 0, 0},
               {"1780", Result::CutShort, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.configuration);
    AudioSampleEntry entry(nullptr, FourCC("mp4a"));
    // The buffer has just the 'esds' and none of the fields of a sound entry, so rate and channels
    // stay 0 unless the configuration provides them.
    ASSERT_EQ(entry.ParseBuffer(Boxes(Esds("40", c.configuration))), S_OK);
    EXPECT_EQ(entry.ParseAudioSpecificConfig(), c.result);
    EXPECT_EQ(std::pair(entry.SampleRate(), uint32_t{entry.Channels()}),
              std::pair(c.rate, c.channels));
  }
}

TEST(AudioMediaTypes, ComeFromTheFirstFrameOfMpegAudio) {
  const std::string entry = AudioEntry("mp4a", "0002 0010", 1, Esds("6B", ""));
  // FFFB9064 is layer 3 at 128000 bits a second and 44100 Hz: 16000 bytes a second, and a frame of
  // 144 * 128000 / 44100 = 417 bytes. In layer 1 the size is counted in units of 4 bytes, so 32000
  // bits a second give 12 * 32000 / 44100 = 8 units, or 32 bytes.
  const std::pair<const char*, const char*> cases[] = {
      {"FFFB9064 *9", "5500 0200 44AC0000 803E0000 A101 0000 0C00  0100 02000000 8004 0100 7105"},
      {"FFF588C4",
       "5000 0100 803E0000 401F0000 4002 0000 1600  0200 00FA0000 0800 0100 0000 1C00 *8"},
      {"FFFE1129",
       "5000 0200 44AC0000 A00F0000 2000 0000 1600  0100 007D0000 0100 0400 0100 1300 *8"},
  };
  for (const auto& [sample, format] : cases) {
    const std::vector<CMediaType> types = OneSample("smhd", entry, sample).Types();
    // Two types with the same subtype are expected. It is built from the first byte of the format,
    // which is the low byte of the tag.
    ASSERT_EQ(SubtypesOf(types), std::vector(2, WaveFormatSubtype(Boxes(format)[0])));
    EXPECT_EQ(ToBytes(FormatBytes(types[0])), Boxes(format)) << sample;
  }
  // One header is a byte short; the others have a reserved layer, bit rate or sampling rate. None
  // may lead to a type with invented values.
  for (const char* sample : {"FFFB90", "FFF99064", "FFFBF064", "FFFB9C64"}) {
    EXPECT_TRUE(OneSample("smhd", entry, sample).Types(E_FAIL).empty()) << sample;
  }
}

TEST(VideoMediaTypes, NameEachCodec) {
  const struct {
    std::string entry;
    std::vector<GUID> subtypes;
    const char* lastExtraBytes;
  } cases[] = {
      {VideoEntry("avc1", "[avcC 0164]"), {Iso("avc1"), Code("avc1")}, "0164"},
      {VideoEntry("avc1", "[avcC 0164] #99 'hvcC' 00"), {Iso("avc1"), Code("avc1")}, "0164"},
      {VideoEntry("s263"), {Iso("s263"), Code("h263")}, ""},
      {VideoEntry("mjpa"), {Iso("mjpa"), Code("mjpg")}, ""},
      {VideoEntry("mp4v", Esds("20", "AA")), {Iso("mp4v"), Code("MP4V")}, "AA"},
      {VideoEntry("mp4v", Esds("61", "AA")), {Code("QMP2")}, "AA"},
      {VideoEntry("vc-1", "[dvc1 C4 *6 0000010F]"), {Code("WVC1")}, "01 0000010F"},
      {VideoEntry("vc-1", "[dvc1 40 *15 0000010F]"), {Code("WMV3")}, "0000010F"},
      {VideoEntry("2vuY"), {Code("UYVY")}, ""},
      {VideoEntry("yuvs"), {Code("YUY2")}, ""},
      {VideoEntry("raw "), {Iso("raw "), MEDIASUBTYPE_RGB24}, ""},
      {VideoEntry("raw ", "[free 01]", "0040 0030", "000C"), {Iso("raw ")}, "[free 01]"},
      {VideoEntry("hdv2"), {Iso("hdv2"), Code("QMP2")}, "0A00 000001B3 11 000001B5 22"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    const auto types = OneSample("vmhd", c.entry, "00 000001B3 11 000001B5 22 000001B8 33").Types();
    ASSERT_EQ(SubtypesOf(types), c.subtypes);
    EXPECT_EQ(ToBytes(FormatBytes(types.back()).subspan(sizeof(VIDEOINFOHEADER))),
              Boxes(c.lastExtraBytes));
  }
  // The default sample has no sequence header, so the second type, which would need it, is not
  // offered.
  EXPECT_EQ(OneSample("vmhd", VideoEntry("hdv2")).Types().size(), 1U);
}

TEST(VideoMediaTypes, CarryTheTracksAveragesAndThePicturesShape) {
  OneSample movie("vmhd", VideoEntry("avc1", "[pasp #4 #3]"));
  EXPECT_TRUE(movie.Track().HasKnownVideoCodec());
  const std::vector<CMediaType> types = movie.Types();
  ASSERT_EQ(types.at(0).formattype, FORMAT_VideoInfo2);
  // One sample of 100 bytes in half a second makes 1600 bits a second (40060000) and 5000000 steps
  // of 100 ns for each picture. Pixels of 4 to 3 widen 64 to 85 against a height of 48. The
  // resolutions are in pixels per metre: 72 an inch is 2835 and 150 is 5906.
  EXPECT_EQ(ToBytes(FormatBytes(types[0])),
            Boxes("*32 40060000 #0 404B4C00 #0 *8 55000000 30000000 *8"
                  " 38000000 40000000 30000000 0100 1800 'avc1' 64000000 130B0000 12170000 *8 "
                  "[pasp #4 #3]"));
}

TEST(VideoMediaTypes, TakeSizeAndAspectFromTheVideoObjectLayer) {
  const Bytes file = LoadFile(
      MakeClip("vol.mp4", "-f lavfi -i testsrc=s=48x32:d=0.04 -vf setsar=10/11:max=11 -c:v mpeg4"));
  const ByteView esds = FindBox(file, "moov/trak/mdia/minf/stbl/stsd/mp4v/esds");
  // The entry claims a picture of 1 by 1, so that the right size can come only from the codec's
  // own header.
  const auto types = OneSample("vmhd", VideoEntry("mp4v", Spelled(esds), "0001 0001")).Types();
  ASSERT_EQ(types.at(0).formattype, FORMAT_VideoInfo2);
  const auto* header = FormatAs<VIDEOINFOHEADER2>(types[0]);
  EXPECT_EQ(Ratio(header->bmiHeader.biWidth, header->bmiHeader.biHeight), Ratio(48, 32));
  // Pixels narrower than they are high keep the width and stretch the height: 32 * 11 / 10 is
  // 35.2, rounded to 35.
  EXPECT_EQ(Ratio(header->dwPictAspectRatioX, header->dwPictAspectRatioY), Ratio(48, 35));

  // A fixed rate of 32 ticks a second, whose increment takes five bits; then the same cut short.
  const VolHeader fixedRate = FindVolHeader(Hex("000001B0 01 00000120 00BC1418400830C0610104"));
  EXPECT_EQ(fixedRate.pixelAspect, Ratio(5, 6));
  EXPECT_EQ(fixedRate.size, Ratio(48, 32));
  // With its last bytes gone the header has no size to offer, and the result must be empty and not
  // a number read past the end.
  EXPECT_FALSE(FindVolHeader(Hex("00000120 00BC1418400830C061")).size);
}

TEST(VideoMediaTypes, FindAMissingH265SizeInTheConfigurationOrInTheSamples) {
  const std::string clip = MakeClip("sets.mp4",
                                    "-f lavfi -i testsrc=s=72x64:d=0.04 -c:v libx265 -x265-params "
                                    "log-level=none:repeat-headers=1:info=0");
  const Bytes file = LoadFile(clip);
  const std::string hvcC = Spelled(FindBox(file, "moov/trak/mdia/minf/stbl/stsd/hev1/hvcC"));
  // The encoder repeats its parameter sets in the stream, so this sample can stand in for a
  // missing configuration.
  const std::string sample = Spelled(FindPayload(file, "mdat"));
  const struct {
    std::string children, sample;
    Ratio size;
  } cases[] = {{hvcC, "*9", {72, 64}}, {"", sample, {72, 64}}, {"", "FFFFFFF0 0102", {0, 0}}};
  // The entry has width and height 0, which forces the search. In the last case the length in
  // front of the data is far larger than the sample, so nothing is found and the size stays 0.
  for (const auto& c : cases) {
    const auto types = OneSample("vmhd", VideoEntry("hvc1", c.children, "#0"), c.sample).Types();
    const BITMAPINFOHEADER& bitmap = FormatAs<VIDEOINFOHEADER>(types.at(0))->bmiHeader;
    EXPECT_EQ(Ratio(bitmap.biWidth, bitmap.biHeight), c.size);
    // When the sets come from the sample, an 'hvcC' has to be built for the format, since the
    // entry has none. Without a size there is none to add.
    EXPECT_EQ(ChildTypes(FormatBytes(types[0]).subspan(sizeof(VIDEOINFOHEADER))),
              c.size.x ? "hvcC" : "");
  }
}

TEST(MediaTypes, OfTextAndOfTracksWithoutAny) {
  const std::vector<CMediaType> types = OneSample("nmhd", "[tx3g *8]").Types();
  ASSERT_EQ(SubtypesOf(types), std::vector{MEDIASUBTYPE_UTF8});
  // 08020000 is 520, the size of the whole block: 4 bytes for this offset, 3 for the language and
  // 513 of filler.
  EXPECT_EQ(ToBytes(FormatBytes(types[0])), Boxes("08020000 'eng' *513"));

  // A track of unsupported streams ends its list at once with the regular code, while a hint track
  // answers an error. With two entries none is chosen, so Entry() is null.
  EXPECT_TRUE(OneSample("nmhd", "[mp4s *8]").Types().empty());
  EXPECT_TRUE(OneSample("hmhd", "[rtp  *8]").Types(E_UNEXPECTED).empty());
  TestMovie twoEntries("[moov " + Trak("[stsd #0 #2 [tx3g *8] [tx3g *8]]", "nmhd") + "]");
  EXPECT_EQ(twoEntries.Track().Entry(), nullptr);
}

// Some writers give a track no media header, and leave its kind to the handler.
TEST(MediaTypes, TakeTheKindOfATrackWithoutMediaHeaderFromItsHandler) {
  const std::string tables =
      "[stsd #0 #1 [tx3g *80]] [stts #0 #1 #1 #45000]"
      "[stsc #0 #1 #1 #1 #1] [stco #0 #1 #0] [stsz #0 #0 #1 #8]";
  // The last case has both a media header and a handler of another kind, and the media header
  // wins.
  const struct {
    const char* mediaHeader;
    const char* handler;
    MediaKind kind;
  } cases[] = {
      {"", "vide", MediaKind::Video}, {"", "soun", MediaKind::Audio},
      {"", "text", MediaKind::Null},  {"", "sbtl", MediaKind::Null},
      {"", "subt", MediaKind::Null},  {"", "hint", MediaKind::None},
      {"", "test", MediaKind::None},  {"vmhd", "sbtl", MediaKind::Video},
  };
  for (const auto& c : cases) {
    TestMovie movie("[moov " + Trak(tables, c.mediaHeader, 1, c.handler) + "]");
    ASSERT_EQ(movie.result, S_OK) << c.handler;
    EXPECT_EQ(movie.Track().Kind(), c.kind) << c.mediaHeader << " " << c.handler;
    // Even a track of no usable kind keeps its entry, so finding the kind and reading the entry
    // must not depend on each other.
    ASSERT_NE(movie.Track().Entry(), nullptr);
  }

  // The handler may come behind the media information.
  std::string late = "[moov " + Trak(tables, "", 1, "sbtl") + "]";
  const std::string handler = "[hdlr #0 #0 'sbtl']";
  // This relies on Trak() spelling the handler in just this way. If it did not, find() would give
  // npos and erase() would throw.
  late.erase(late.find(handler), handler.size());
  // The last three brackets close 'mdia', 'trak' and 'moov'. The size is taken after the erasure,
  // so the handler lands in front of all three.
  late.insert(late.size() - std::string("]]]").size(), handler);  // inside 'mdia', behind 'minf'
  TestMovie movie(late);
  ASSERT_EQ(movie.result, S_OK);
  CMediaType type;
  // The entry was met before the handler was known, so the kind has to be settled when the whole
  // media box has been read.
  ASSERT_EQ(movie.Track().GetMediaType(0, &type), S_OK);
  EXPECT_EQ(type.subtype, MEDIASUBTYPE_UTF8);
}

}  // namespace

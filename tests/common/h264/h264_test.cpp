/*
 * Takes H.264 media types and samples through the whole library: finding the sequence header,
 * recognising its framing, building and reading the avcC box, converting between the forms of a
 * type, and telling picture types. One pair of parameter sets appears as length chain, start
 * codes, box and prefixed data, and conversions must turn each into the others exactly. Clips from
 * a real encoder give results to compare with, and shortened data checks that no length is
 * believed beyond the end.
 */
#include <gtest/gtest.h>

#include "common/h264/avc_configuration.h"
#include "common/h264/codec_fixtures.h"
#include "common/h264/h264_sample_parser.h"
#include "common/h264/h264mediatypeconverter.h"
#include "common/media/video_format.h"
#include "support/media_programs.h"
#include "support/scratch.h"

namespace {

// The three bytes after 67 are profile, compatibility and level, which the box repeats near its
// start.
const Bytes kSps = Hex("67 4D 40 1E 95 A8");
const Bytes kPps = Hex("68 EE 3C 80");
// Two-byte lengths: 0006 and the first set, 0004 and the second.
const Bytes kChain = LengthPrefixed(2, {kSps, kPps});
const Bytes kStartCodes = StartCodes({kSps, kPps});
// The length 1D is 29, for 8 bytes of box header and 21 of record. The low two bits of FF are the
// NAL length size less one, here 4, and the low five of E1 count one sequence parameter set.
const Bytes kBox = Hex("0000001D 'avcC' 01 4D401E FF E1 0006 674D401E95A8 01 0004 68EE3C80");
// The prefix is little-endian and counts itself: 2 + 18 bytes make 20, or 0x14.
const Bytes kPrefixed = Join({Hex("1400"), kStartCodes});

// The delimiter and the second slice of each picture give the parser something to pass over. Fixed
// B-frames without scene cuts keep the order of types predictable.
std::string X264Clip() {
  return MakeClip("x264.mp4",
                  "-f lavfi -i testsrc2=s=64x48 -frames:v 14 -c:v libx264 -profile:v main "
                  "-x264-params aud=1:slices=2:bframes=2:b-adapt=0:scenecut=0");
}

CMediaType Avc1WithFlags(DWORD flags, const GUID& subtype = Fourcc("AVC1")) {
  CMediaType type = CodecType(subtype, kChain, FORMAT_MPEG2Video);
  FormatAs<MPEG2VIDEOINFO>(type)->dwFlags = flags;
  return type;
}

// Header 41 is a slice of a non-IDR picture. Slice types 0, 1 and 2 are P, B and I, and 5 to 9
// repeat 0 to 4 for pictures with slices of one type.
Bytes Slice(uint32_t firstMacroblock, uint32_t sliceType) {
  return NalUnit("41",
                 "ue:" + std::to_string(firstMacroblock) + " ue:" + std::to_string(sliceType));
}

}  // namespace

TEST(SequenceHeader, IsFoundInEachFormatAndNeverBeyondTheBlock) {
  for (const GUID& format : {FORMAT_VideoInfo, FORMAT_VideoInfo2, FORMAT_MPEG2Video}) {
    CMediaType type = CodecType(Fourcc("avc1"), kChain, format);
    ByteView bytes;
    EXPECT_EQ(GetVideoExtraData(type, &bytes), S_OK);
    EXPECT_EQ(ToBytes(bytes), kChain);
    // Cuts the block byte by byte down to nothing while the lengths inside it stay as they were,
    // so each of them now points past the end.
    while (type.cbFormat > 0) {
      ASSERT_TRUE(type.ReallocFormatBuffer(type.cbFormat - 1));
      EXPECT_EQ(GetVideoExtraData(type, &bytes), VFW_E_TYPE_NOT_ACCEPTED) << type.cbFormat;
    }
  }

  ByteView bytes;
  EXPECT_EQ(GetVideoExtraData(CodecType(Fourcc("avc1"), kChain, FORMAT_MPEGVideo), &bytes),
            VFW_E_INVALID_MEDIA_TYPE);
  CMediaType type = CodecType(Fourcc("avc1"), kChain);
  // One byte less than a BITMAPINFOHEADER has.
  GetVideoBitmapInfoHeader(type)->biSize = 39;
  EXPECT_EQ(GetVideoExtraData(type, &bytes), VFW_E_INVALID_MEDIA_TYPE);
}

TEST(SequenceHeader, LosesItsPrefixAndItsBoxHeaderBySubtype) {
  // A prefix of 4 counts itself and leaves two bytes, so 03 is cut off; 6 exceeds the five bytes
  // present, and all are kept as they are. ISO subtypes skip other boxes such as free and lose the
  // box header, and bare bytes count as the record itself. The last two cases hold the same box,
  // whose length 10 exceeds its 9 bytes: that is an error for the ISO subtype, while the other one
  // never looks for a box.
  const struct {
    GUID subtype;
    const char* stored;
    HRESULT result;
    const char* record;
  } cases[] = {{kSubtypeQ264, "0400 0102 03", S_OK, "0102"},
               {kSubtypeQ264, "0600 0102 03", S_OK, "0600 0102 03"},
               {Iso("avc1"), "00000008 'free' 00000009 'avcC' 01 FF", S_OK, "01"},
               {Iso("HEV1"), "00000009 'hvcC' 01", S_OK, "01"},
               {Iso("hvc1"), "0102", S_OK, "0102"},
               {Fourcc("avc1"), "0000000A 'avcC' 01", S_OK, "0000000A 'avcC' 01"},
               {Iso("avc1"), "0000000A 'avcC' 01", VFW_E_INVALID_MEDIA_TYPE, nullptr}};
  for (const auto& c : cases) {
    const CMediaType type = CodecType(c.subtype, Hex(c.stored));
    ByteView record;
    EXPECT_EQ(FindDecoderConfigurationRecord(type, &record), c.result) << c.stored;
    if (!c.record) continue;
    EXPECT_EQ(ToBytes(record), Hex(c.record)) << c.stored;
  }
}

TEST(SequenceHeader, ShowsItsFraming) {
  // In 0001 67 0002 6801 the two-byte lengths end exactly with the data, while 0003 or 0009 would
  // run past it. Matching lengths alone are not enough, since 0001 67 0001 68 stays Unknown. Three
  // bytes of start code need something behind them, but four are recognised alone.
  const struct {
    const char* bytes;
    Framing framing;
  } cases[] = {{"'avcC'", Framing::AvcCBox},
               {"000001 67", Framing::StartCodes},
               {"00000001", Framing::StartCodes},
               {"000001", Framing::Unknown},
               {"0000 0002 6767", Framing::Unknown},
               {"0001 67 0002 6801", Framing::LengthChain},
               {"0001 67 0003 6801", Framing::Unknown},
               {"0001 67 0001 68", Framing::Unknown},
               {"0009 67 0002 6801", Framing::Unknown}};
  for (const auto& c : cases)
    EXPECT_EQ(GetSequenceHeaderFraming(Hex(c.bytes)), c.framing) << c.bytes;
}

TEST(AvcConfiguration, EqualsThatOfAnotherMultiplexer) {
  // Copying the stream out of the clip turns its units into start codes. The box built from them
  // must equal, byte for byte, the one that the clip was written with.
  const std::string stream = MakeClip("x264.h264", "-i " + X264Clip() + " -c copy");
  CBuffer box;
  ASSERT_EQ(BuildAvcCBuffer(LoadFile(stream), &box), S_OK);
  EXPECT_EQ(ToBytes(box.View()), BoxOfClip(X264Clip(), "avcC"));
}

TEST(AvcConfiguration, KeepsSeveralAndLongParameterSetsBothWays) {
  // 304 bytes need both bytes of the length, 0130.
  const Bytes longSps = Join({Hex("67 64 00 28"), Bytes(300, 0x55)});
  // The delimiter has no place in the box and must vanish. The long set comes after the picture
  // parameter set and behind a short start code, so the units have to be sorted by kind.
  const Bytes units = Join({StartCodes({Hex("09 10"), kSps, kPps}), Hex("000001"), longSps});
  CBuffer box;
  ASSERT_EQ(BuildAvcC(units, 2, &box), S_OK);
  // 0x14F is 335 bytes. FD stands for two-byte lengths and E2 for two sequence parameter sets, the
  // first of which supplies profile and level.
  EXPECT_EQ(ToBytes(box.View()), Join({Hex("0000014F 'avcC' 01 4D401E FD E2"),
                                       LengthPrefixed(2, {kSps, longSps}), Hex("01 0004"), kPps}));

  AvcDecoderConfiguration read;
  CBuffer startCodes;
  ASSERT_EQ(ParseAvcCBox(&read, box.View(), &startCodes), S_OK);
  EXPECT_EQ(ToBytes(startCodes.View()), StartCodes({kSps, longSps, kPps}));
  EXPECT_EQ(read.sequenceParameterSets, std::vector({kSps, longSps}));
  EXPECT_EQ(std::tuple(read.profile, read.compatibility, read.level, read.nalLengthSize),
            std::tuple(0x4D, 0x40, 0x1E, 2u));

  // Drops the box header and then one byte at a time, down to an empty record. Each shorter record
  // must be refused, wherever the cut falls.
  for (ByteView record = box.View().subspan(8); !record.empty();) {
    record = record.first(record.size() - 1);
    EXPECT_EQ(ParseAvcC(&read, record, &startCodes), VFW_E_INVALID_MEDIA_TYPE) << record.size();
  }
}

TEST(AvcConfiguration, RefusesWhatTheBoxCannotHold) {
  Bytes tooMany = kStartCodes;
  // With the one already there this makes 32, and the count in the box has five bits, for 31 at
  // most.
  for (int i = 0; i < 31; ++i) tooMany = Join({tooMany, StartCodes({kSps})});
  CBuffer box;
  // In turn: no picture parameter set, no sequence parameter set, too many, one that ends before
  // its level, and one of 65536 bytes, which a 16-bit length cannot express.
  for (const Bytes& units :
       {StartCodes({kSps}), StartCodes({kPps, kPps}), tooMany, StartCodes({kPps, Hex("67 4D")}),
        StartCodes({kSps, Bytes(65536, 0x68)})}) {
    EXPECT_EQ(BuildAvcCBuffer(units, &box), VFW_E_INVALID_MEDIA_TYPE) << units.size();
  }
}

TEST(H264MediaType, ConvertsFromEachFormToEachOther) {
  const CMediaType sources[] = {CodecType(Fourcc("AVC1"), kChain, FORMAT_MPEG2Video),
                                CodecType(Iso("avc1"), kBox),
                                CodecType(Fourcc("avc1"), kStartCodes),
                                CodecType(Fourcc("H264"), kStartCodes, FORMAT_VideoInfo2),
                                CodecType(kSubtypeQ264, kPrefixed)};
  const struct {
    H264Form form;
    GUID subtype;
    Bytes sequenceHeader;
  } targets[] = {{H264Form::IsoAvc1, Iso("avc1"), kBox},
                 {H264Form::Avc1, Fourcc("avc1"), kBox},
                 {H264Form::UpperCaseAvc1, Fourcc("AVC1"), kBox},
                 {H264Form::H264, Fourcc("h264"), kStartCodes},
                 {H264Form::UpperCaseH264, Fourcc("H264"), kStartCodes},
                 {H264Form::StreamSubtype, kSubtypeH264Stream, kStartCodes},
                 {H264Form::Q264, kSubtypeQ264, kPrefixed}};
  // Every source is converted to every target, and then again with each allocation failing in
  // turn.
  for (const CMediaType& source : sources) {
    for (const auto& target : targets) {
      SCOPED_TRACE(testing::Message() << &source - sources << " to " << &target - targets);
      CMediaType type;
      ASSERT_EQ(type.Set(source), S_OK);
      ASSERT_EQ(ConvertH264MediaType(&type, target.form), S_OK);
      ExpectCodecType(type, target.subtype, target.sequenceHeader);
      // MPEG2VIDEOINFO survives only in the avc1 forms, which precede H264 in the enumeration; the
      // other forms turn it into VIDEOINFOHEADER2. Inserting or reordering forms would upset this
      // comparison.
      const bool keepsFormat =
          source.formattype != FORMAT_MPEG2Video || target.form < H264Form::H264;
      EXPECT_TRUE(type.formattype == (keepsFormat ? source.formattype : FORMAT_VideoInfo2));
      ExpectSurvivesLackOfMemory(
          source, [&](CMediaType* t) { return ConvertH264MediaType(t, target.form); });
    }
  }
}

TEST(H264MediaType, SkipsAPrefixThatSaysNothing) {
  for (const GUID& subtype : {kSubtypeQ264, kSubtypeQX64}) {
    // FFFF is no possible length for this data, so the two bytes are passed over and the chain
    // behind them is read.
    CMediaType type = CodecType(subtype, Join({Hex("FFFF"), kChain}));
    ASSERT_EQ(ConvertH264MediaType(&type, H264Form::Avc1), S_OK);
    ExpectCodecType(type, Fourcc("avc1"), kBox);
  }
}

TEST(H264MediaType, DropsTheSequenceHeaderOfAStream) {
  for (const auto& [form, subtype] : {std::pair(H264Form::H264AsStream, Fourcc("h264")),
                                      {H264Form::StreamSubtypeAsStream, kSubtypeH264Stream}}) {
    for (const GUID& format : {FORMAT_VideoInfo, FORMAT_MPEG2Video}) {
      CMediaType type = CodecType(Fourcc("AVC1"), kChain, format);
      ASSERT_EQ(ConvertH264MediaType(&type, form), S_OK);
      EXPECT_TRUE(type.majortype == MEDIATYPE_Stream && type.subtype == subtype);
      ByteView bytes;
      // The format block must stay well formed, so the empty header is a success and not an error.
      EXPECT_EQ(GetVideoExtraData(type, &bytes), S_OK);
      EXPECT_TRUE(bytes.empty());
    }
  }
}

TEST(H264MediaType, TellsWhyItCannotConvert) {
  // The types are converted in place, so the cases are not const. They cover unknown framing, a
  // subtype of another codec, data too short for its two-byte prefix, two sequence parameter sets
  // without a picture parameter set, and a form outside the enumeration. The missing set gives
  // VFW_E_INVALIDMEDIATYPE, which is a different code from VFW_E_INVALID_MEDIA_TYPE.
  struct {
    CMediaType type;
    H264Form form;
    HRESULT result;
  } cases[] = {
      {CodecType(Fourcc("avc1"), Hex("000002 67")), H264Form::Avc1, VFW_E_INVALID_MEDIA_TYPE},
      {CodecType(Fourcc("mp4v"), kStartCodes), H264Form::Avc1, VFW_E_INVALID_MEDIA_TYPE},
      {CodecType(Fourcc("mp4v"), kStartCodes), H264Form::H264, VFW_E_INVALID_MEDIA_TYPE},
      {CodecType(kSubtypeQX64, Hex("00")), H264Form::Avc1, VFW_E_INVALID_MEDIA_TYPE},
      {CodecType(kSubtypeQX64, Hex("00")), H264Form::H264, VFW_E_INVALID_MEDIA_TYPE},
      {CodecType(Fourcc("AVC1"), LengthPrefixed(2, {kSps, kSps}), FORMAT_MPEG2Video),
       H264Form::Avc1, VFW_E_INVALIDMEDIATYPE},
      {CodecType(Fourcc("h264"), kStartCodes), H264Form{9}, E_INVALIDARG}};
  for (auto& c : cases) EXPECT_EQ(ConvertH264MediaType(&c.type, c.form), c.result) << &c - cases;
  EXPECT_EQ(ConvertH264MediaType(nullptr, H264Form::Avc1), E_POINTER);
}

TEST(H264MediaType, HasItsNalLengthSizeInTheFlagsForBoxAndParserAlike) {
  // Flags of 1, 2 and 4 are taken as the size. 0 and 3 fall back to 4, and so does a subtype other
  // than AVC1, whatever its flags.
  const struct {
    DWORD flags;
    GUID subtype;
    size_t size;
  } cases[] = {{1, Fourcc("AVC1"), 1}, {2, Fourcc("AVC1"), 2}, {4, Fourcc("AVC1"), 4},
               {0, Fourcc("AVC1"), 4}, {3, Fourcc("AVC1"), 4}, {2, Fourcc("H264"), 4}};
  for (const auto& c : cases) {
    CMediaType type = Avc1WithFlags(c.flags, c.subtype);
    // Read with a wrong length size, the delimiter would not lead to the slice, and the type would
    // not be found.
    const Bytes sample = LengthPrefixed(c.size, {Hex("09 10"), Slice(0, 6)});
    CH264SampleParser byFlags, byBox;
    // S_FALSE tells that the type has no box, unlike the S_OK of the second parser.
    EXPECT_EQ(byFlags.Init(type), S_FALSE);
    EXPECT_EQ(byFlags.GetPictureType(sample), PictureType::B) << c.flags;

    ASSERT_EQ(ConvertH264MediaType(&type, H264Form::Avc1), S_OK);
    const ByteView box = GetVideoHeaderExtension(type).value();
    // Byte 12 follows 8 bytes of box header, the version and three bytes of profile and level. It
    // is FC plus the size less one, so FF for 4.
    EXPECT_EQ(box[12], 0xFB + c.size) << c.flags;
    EXPECT_EQ(byBox.Init(CodecType(Iso("avc1"), box)), S_OK);
    EXPECT_EQ(byBox.GetPictureType(sample), PictureType::B) << c.flags;
  }
}

TEST(H264SampleParser, TypesTheSamplesOfARealEncoder) {
  CH264SampleParser parser;
  ASSERT_EQ(parser.Init(CodecType(Iso("avc1"), BoxOfClip(X264Clip(), "avcC"))), S_OK);
  const std::string types = ParsePictureTypes(&parser, X264Clip());
  // Compares with an independent probe of the same clip. The next check makes sure that all three
  // kinds occur, as two equal but empty answers would also pass here.
  EXPECT_EQ(types, ProbePictureTypes(X264Clip()));
  EXPECT_TRUE(types.starts_with("IPBB")) << types;
}

TEST(H264SampleParser, GoesByTheFirstSlice) {
  // Parameter sets, other information and an empty unit are passed over until a slice comes, and
  // later slices do not count. Slice type 8 is none of I, P and B. A unit of type 14 or a slice
  // without content ends the search, even with a good slice behind it. A length of 7 with 6 bytes
  // left gives no answer, nor does FFFFFFFF, which must not wrap around when added to a position.
  const struct {
    Bytes sample;
    PictureType type;
  } cases[] = {{LengthPrefixed(4, {kSps, kPps, Hex("06 05 80"), {}, Slice(0, 7)}), PictureType::I},
               {LengthPrefixed(4, {Slice(0, 0), Slice(9, 2)}), PictureType::P},
               {LengthPrefixed(4, {Slice(139263, 6)}), PictureType::B},
               {LengthPrefixed(4, {Slice(0, 8)}), PictureType::Unknown},
               {LengthPrefixed(4, {Hex("0E 80"), Slice(0, 7)}), PictureType::Unknown},
               {LengthPrefixed(4, {Hex("41"), Slice(0, 7)}), PictureType::Unknown},
               {Hex("00000007 65 88 84 00 33 FF"), PictureType::Unknown},
               {Hex("FFFFFFFF 06 00000002 65 88"), PictureType::Unknown},
               {{}, PictureType::Unknown}};
  // Without Init the parser reads four-byte lengths.
  CH264SampleParser parser;
  for (const auto& c : cases) {
    parser.Reset();
    EXPECT_EQ(parser.GetPictureType(c.sample), c.type) << &c - cases;
  }

  const ByteView sample = cases[0].sample;
  // The parser keeps an unfinished unit between calls, so a sample cut anywhere gives its type
  // with the second part. The slice is 41 88 80, and although 88 already holds the slice type, the
  // answer waits for the last byte.
  for (size_t split = 0; split < sample.size(); ++split) {
    parser.Reset();
    EXPECT_EQ(parser.GetPictureType(sample.first(split)), PictureType::Unknown) << split;
    EXPECT_EQ(parser.GetPictureType(sample.subspan(split)), PictureType::I) << split;
  }
}

/*
 * Checks H.265 parsing and media type conversion, both with parameter sets spelled out bit by bit
 * and with clips from a real encoder. Vps, Sps and Pps turn spellings into units, where n:v is v
 * in n bits, ue:v an Exp-Golomb code and n*x a repetition. StartCodes joins the units to a stream
 * and Record packs them into a configuration record, so the same units feed both forms. The
 * builders' defaults describe one valid stream of 1920 by 1080, and a case replaces just the
 * fields it is about.
 */
#include <gtest/gtest.h>

#include "common/h264/codec_fixtures.h"
#include "common/h264/h265_media_type.h"
#include "common/h264/h265_sample_parser.h"
#include "common/h264/mini_parser_h265.h"
#include "common/h264/nal_units.h"
#include "common/media/video_format.h"
#include "support/media_programs.h"

namespace {

// Main profile, progressive frames, level 4.
const std::string kProfile = " 00 0 5:1 32:0x60000000 1001 44:0 8:120 ";

// The argument replaces everything from the count of layer sets up to the extension flag. The
// default stands for one set and no timing.
Bytes Vps(const std::string& layerSetsAndTiming = "ue:0 0") {
  return NalUnit("4001", "4:0 11 6:0 3:0 1 16:0xFFFF" + kProfile + "1 ue:6 2*ue:0 6:0 " +
                             layerSetsAndTiming + " 0");
}

// 1920 by 1088, 4:2:0, in blocks of 64.
struct SpsFields {
  // The last value crops the bottom in steps of two lines, because chroma is 4:2:0: 1088 - 4 * 2 =
  // 1080.
  std::string window = "1 3*ue:0 ue:4";
  std::string tools = "0 00 0";
  std::string references = "ue:0 0";
  std::string vui = "0";
};

// In the fixed part, the first ue:4 makes picture order counts 4 + 4 = 8 bits wide, and ue:0 with
// ue:3 makes blocks of 1 << (3 + 0 + 3) = 64. Slice headers spelled by hand below depend on both.
Bytes Sps(const SpsFields& fields = {}) {
  return NalUnit("4201", "4:0 3:0 1" + kProfile + "ue:0 ue:1 ue:1920 ue:1088 " + fields.window +
                             " 2*ue:0 ue:4 1 ue:6 2*ue:0 ue:0 ue:3 ue:0 ue:3 2*ue:0 " +
                             fields.tools + " " + fields.references + " 11 " + fields.vui + " 0");
}

// Both arguments begin with their own presence flag, so "0" leaves that part out.
std::string Vui(const std::string& aspect, const std::string& timing = "0") {
  return "1 " + aspect + " 000 000 0 " + timing + " 0";
}

// sliceFlags holds what alters the slice header: the flags for dependent segments and for an
// output flag, then in three bits how many extra bits stand before the slice type.
Bytes Pps(const std::string& sliceFlags = "00 3:0") {
  return NalUnit("4401", "2*ue:0 " + sliceFlags + " 00 3*ue:0 000 2*ue:0 000000 000 0 ue:0 0 0");
}

const Bytes kUnits = StartCodes({Vps(), Sps(), Pps()});

// Each array opens with the completeness bit joined to the unit type, which is 0x80 | 32 = 0xA0
// for a complete VPS array. The byte 07 ends in the bits 11, which means lengths of 3 + 1 = 4
// bytes.
Bytes Record(uint8_t completeness) {
  Bytes record = Hex("01 01 60000000 900000000000 78 F000 FC FD F8 F8 0000 07 03");
  for (const Bytes& unit : {Vps(), Sps(), Pps()}) {
    record = Join({record, BigEndian<1>(completeness | unit[0] >> 1), Hex("0001"),
                   LengthPrefixed(2, {unit})});
  }
  return record;
}

// The 8 counts the size field and the type, which belong to the box.
Bytes Boxed(ByteView record) {
  return Join({BigEndian<4>(record.size() + 8), Hex("'hvcC'"), record});
}

// A failed EXPECT does not leave the function, so the caller gets info even then.
MiniParserFormatInfo FormatOf(ByteView vps, ByteView sps) {
  MiniParserFormatInfo info;
  EXPECT_EQ(CMiniParserH265().AddParameterSet(&info, StartCodes({vps, sps, Pps()})), S_OK);
  return info;
}

// Neither 100 nor 70 is a multiple of 8, the smallest block size, so the coded picture is larger
// and the window has to crop it. With keyint=8, the 12 frames hold a second key frame. The text in
// parameters is appended as it is and so must start with a colon.
std::string X265Clip(const std::string& options = "-pix_fmt yuv420p",
                     const std::string& parameters = "") {
  return MakeClip(
      "x265.mp4",
      "-f lavfi -i testsrc2=s=100x70:r=30000/1001 -frames:v 12 -c:v libx265 -tag:v hvc1 " +
          options + " -x265-params log-level=error:info=0:bframes=2:b-adapt=0:" +
          "scenecut=0:keyint=8" + parameters);
}

}  // namespace

TEST(H265, AgreesWithOtherReadersOnTheStreamsOfARealEncoder) {
  const struct {
    std::string clip;
    uint32_t bitDepth;
  } cases[] = {{X265Clip(), 8},
               // With the parameter sets again in every sample.
               {X265Clip("-pix_fmt yuv420p -bsf:v dump_extra=freq=all"), 8},
               {X265Clip("-pix_fmt yuv422p10le -vf setsar=64/45",
                         ":hrd=1:vbv-bufsize=200:vbv-maxrate=200:temporal-layers=1:"
                         "scaling-list=default:colorprim=bt709:chromaloc=1:overscan=show"),
                10}};
  for (const auto& [clip, bitDepth] : cases) {
    const Bytes theirs = BoxOfClip(clip, "hvcC");
    CBuffer units, box;
    ASSERT_EQ(HvcCToAnnexB(theirs, &units), S_OK);
    ASSERT_EQ(BuildHvcC(units.View(), &box, H265Form::IsoHvc1), S_OK);
    // The 8 in the offsets below skips the size and type of the box. Byte 6 of the record keeps
    // its four general source flags, and byte 21 keeps the temporal nesting flag and the length
    // size.
    Bytes expected = theirs;
    // What we leave unstated: the constraints of range extensions and the count of temporal layers.
    expected.at(8 + 6) &= 0xF0;
    expected.at(8 + 7) = 0;
    expected.at(8 + 21) &= 0x07;
    EXPECT_EQ(ToBytes(box.View()), expected);

    CMiniParserH265 parser;
    ASSERT_EQ(parser.Parse(units.View()), S_OK);
    const MiniParserFormatInfo& info = parser.FormatInfo();
    const Ratio aspect = info.sampleAspect.value_or(Ratio{1, 1});
    const ProbeRecord stream = Probe(clip, "-show_streams").at(0);
    EXPECT_EQ(std::to_string(info.width), stream.at("width"));
    EXPECT_EQ(std::to_string(info.height), stream.at("height"));
    EXPECT_EQ(std::to_string(info.level), stream.at("level"));
    EXPECT_EQ(std::to_string(aspect.x) + ":" + std::to_string(aspect.y),
              stream.at("sample_aspect_ratio"));
    EXPECT_EQ(info.lumaBitDepth, bitDepth);
    // 10,000,000 * 1001 / 30000 is 333666.67, and the fraction is dropped.
    EXPECT_EQ(parser.FrameDuration(), 333666);

    CH265SampleParser sampleParser;
    ASSERT_EQ(sampleParser.Init(CodecType(Iso("hvc1"), theirs)), S_OK);
    const std::string types = ParsePictureTypes(&sampleParser, clip);
    EXPECT_EQ(types, ProbePictureTypes(clip));
    // Samples lie in decoding order, so the P picture comes before the two B pictures that refer
    // to it. The fixed start also catches the case where both sides agree on an empty or useless
    // answer.
    EXPECT_TRUE(types.starts_with("IPBB")) << types;
  }
}

TEST(H265ParameterSets, KeepTheirPlaceThroughAllOptionalSyntax) {
  // In each of the first three sizes one list is written out and five are copied (01). The larger
  // two sizes put a DC value before their 64 coefficients, hence 65, and the largest has two lists
  // instead of six.
  const std::string scalingLists = "1 16*ue:1 5*01 1 64*ue:1 5*01 1 65*ue:1 5*01 01 1 65*ue:1 ";
  // The ue:1 asks for two buffers, and both the NAL and the VCL flag are set, so four groups of
  // four values and a flag must follow.
  const std::string hrd =
      "11 1 19:0 8:0 4:0 15:0  0 0 0 ue:1  4*ue:7 0 4*ue:8 0  4*ue:7 0 4*ue:8 0";
  const Bytes sps = Sps({
      .tools = "1 1 " + scalingLists + "11 1 4:7 4:7 2*ue:0 1",
      // {-1, -3, 2}; plus 1 and without the 0, {-2, 1, 3}; less 1 and without the -3, {-1, 2};
      // less 1.
      .references = "ue:4  ue:2 ue:1 ue:0 1 ue:1 1 ue:1 1  1 0 ue:0 1 1 1 1  1 1 ue:0 00 1 01 1"
                    "  1 1 ue:0 1 1 1  1 ue:2 8:5 1 8:9 0",
      .vui = "1 1 8:255 16:64 16:45 1 0 1 3:5 0 1 24:0x010101 1 2*ue:1 000 1 4*ue:1"
             " 1 32:1 32:50 1 ue:3 1 " +
             hrd + " 1 000 ue:77 4*ue:1",
  });
  // The second HRD has 0 for a common part of its own, yet carries a NAL and a VCL group. It can
  // be read only if the flags of the first one still hold.
  const Bytes vps = Vps("ue:1 1  1 32:1001 32:60000 0 ue:2 ue:0 " + hrd + " ue:1 0 1 ue:0 ue:0 " +
                        "4*ue:7 0 4*ue:7 0");
  const Bytes pps = NalUnit("4401",
                            "2*ue:0 11 3:2 00 3*ue:0 00 1 ue:1 2*ue:0 0000 1 0 ue:2 ue:1 0 "
                            "3*ue:5 1 1 1 0 0 2*ue:1 1 " +
                                scalingLists + "0 ue:0 0");

  // Each must end exactly at its stop bit.
  const auto parse = [](ByteView unit, auto function, auto* record) {
    RbspBitReader reader(unit.subspan(kHevcNalHeaderSize));
    EXPECT_EQ(function(&reader, record), S_OK);
    // Reading one bit too few leaves a 0 in front of the stop bit, and one too many swallows it;
    // either way the top bit is no longer 1.
    EXPECT_EQ(reader.ReadBits(16), 0x8000u);
  };
  HevcVps vpsRead;
  HevcSps spsRead;
  HevcPps ppsRead;
  parse(vps, ParseVPS, &vpsRead);
  parse(sps, ParseSPS, &spsRead);
  parse(pps, ParsePPS, &ppsRead);
  // This value lies near the end of the VUI, behind the reference sets and the HRD, so a miscount
  // in any of them would spoil it.
  EXPECT_EQ(spsRead.vui.minSpatialSegmentationIdc, 77u);
  // The timing in the SPS says 50 per second, so this also shows that the VPS has precedence.
  EXPECT_EQ(FormatOf(vps, sps).frameRate, 60000.0 / 1001);

  // 510 blocks need an address of 9 bits.
  const Bytes slice = NalUnit("", "0 ue:0 0 9:509 11 ue:1 1 8:200 1");
  RbspBitReader reader(slice);
  // Both sets are needed to find the fields: the SPS gives the 9 bits of the address and the 8 of
  // the order count, the PPS the dependent flag, the two extra bits and the output flag.
  const HevcSliceHeaderStart start = ParseSliceSegmentHeaderStart(&reader, 1, spsRead, ppsRead);
  EXPECT_EQ(std::tuple(start.sliceSegmentAddress, start.sliceType, start.picOrderCntLsb),
            std::tuple(509u, 1u, 200u));
}

TEST(H265ParameterSets, StopAtAbsurdCountsAndKeepTheSize) {
  // This is 2^32 - 2, the largest value that a code with 31 leading zeros can hold.
  const std::string huge = "ue:4294967294";
  // The third case stays small in every number it spells: its first set has 16 pictures, -1 to
  // -16, and the second shifts them to -2 to -17 and adds -1 itself, which makes 17. The fifth is
  // a code with 40 leading zeros.
  const SpsFields cases[] = {{.references = huge},
                             {.references = "ue:1 " + huge + " " + huge},
                             {.references = "ue:2 ue:16 ue:0 16*11 1 1 ue:0 17*1"},
                             {.references = "ue:0 1 " + huge},
                             {.references = "40:0 1"},
                             {.vui = Vui("0", "1 32:0 32:0 0 1 10 0 23:0 1 ue:0 " + huge)}};
  CMiniParserH265 parser;
  for (const SpsFields& fields : cases) {
    // The subspan drops the two bytes of the unit header, which this method does not expect. The
    // message is the index of the case.
    EXPECT_EQ(parser.ParseSPSBytes(ByteView(Sps(fields)).subspan(2)), S_FALSE) << &fields - cases;
    // The size stands before the fields that go wrong, so AddParameterSet can still succeed with
    // it.
    EXPECT_EQ(FormatOf(Vps(), Sps(fields)).height, 1080u);
  }
  for (const Bytes& vps : {Vps(huge), Vps("ue:0 1 32:1 32:25 0 " + huge)}) {
    EXPECT_EQ(parser.ParseVPSBytes(ByteView(vps).subspan(2)), S_FALSE);
  }
  // The two huge values are the counts of tile columns and rows.
  EXPECT_EQ(parser.ParsePPSBytes(NalUnit("", "11 7:0 111 000 11 0000 1 0 2*" + huge + " 0")),
            S_FALSE);
}

TEST(H265ParameterSets, GiveSizeRateAndAspect) {
  const std::string noTiming = "ue:0 0";
  const std::string rate25 = "1 32:1 32:25 0 0";
  const struct {
    std::string vpsTiming;
    SpsFields sps;
    // Left and right count in steps of two: 1920 - (1 + 2) * 2 = 1914. A window of 960 * 2 would
    // leave no width, so there the sides stay uncropped while the bottom is still cropped.
    uint32_t width;
    // 30 is the fallback when neither set has usable timing. A zero in either number of a timing
    // makes it unusable, and in the fourth case the VPS then gives way to the 25 of the SPS.
    double rate;
    // Stays empty for square samples (1), for an index beyond the table (17) and for an explicit
    // ratio with a zero in it.
    std::optional<Ratio> aspect;
  } cases[] = {
      {noTiming, {}, 1920, 30, {}},
      {noTiming, {.window = "1 ue:1 ue:2 ue:3 ue:1", .vui = Vui("1 8:1", rate25)}, 1914, 25, {}},
      {noTiming, {.window = "1 ue:960 ue:0 ue:0 ue:4", .vui = Vui("1 8:17")}, 1920, 30, {}},
      {"ue:0 1 32:0 32:50 0 ue:0", {.vui = Vui("1 8:14", rate25)}, 1920, 25, Ratio{4, 3}},
      {noTiming, {.vui = Vui("1 8:255 16:0 16:1", "1 32:1 32:0 0 0")}, 1920, 30, {}}};
  for (const auto& c : cases) {
    const MiniParserFormatInfo info = FormatOf(Vps(c.vpsTiming), Sps(c.sps));
    EXPECT_EQ(std::tuple(info.width, info.height, info.frameRate),
              std::tuple(c.width, 1080u, c.rate));
    EXPECT_EQ(info.sampleAspect, c.aspect) << &c - cases;
  }
}

TEST(MiniParserH265, NeedsAllThreeKinds) {
  // The last case has all three kinds, but the VPS comes after the sets that build on it, and that
  // counts as incomplete too.
  for (const Bytes& units : {Bytes(), StartCodes({Sps(), Pps()}), StartCodes({Vps(), Sps()}),
                             StartCodes({Sps(), Pps(), Vps()})}) {
    MiniParserFormatInfo info;
    EXPECT_EQ(CMiniParserH265().AddParameterSet(&info, units), kParameterSetsIncomplete);
    CBuffer record;
    EXPECT_EQ(BuildHvcC(units, &record, H265Form::Hvc1), E_INVALIDARG);
  }
}

TEST(MiniParserH265, FindsTheSetsInAStreamAndDescribesIt) {
  const Bytes sets = StartCodes({Vps(), Hex("4E01 0580"), Sps({.vui = Vui("1 8:14")}), Pps()});
  const Bytes stream = Join({Hex("000001 4601 10"), sets, Hex("000001 2601 AF")});
  // The first unit takes 6 bytes, so this starts one byte into sets. It ends 3 bytes after them,
  // with the start code of the picture that shows the last set is over.
  const ByteView kept = ByteView(stream).subspan(7, sets.size() + 2);
  // The split falls within start codes and headers as well, so the parser has to carry unfinished
  // bytes from one call to the next.
  for (size_t split = 0; split <= 10; ++split) {
    CMiniParserH265 parser;
    EXPECT_EQ(parser.Parse(ByteView(stream).first(split)), S_FALSE);
    ASSERT_EQ(parser.Parse(ByteView(stream).subspan(split)), S_OK) << split;
    // Once the sets are found, further data changes nothing, and the answer is S_FALSE.
    EXPECT_EQ(parser.Parse(kUnits), S_FALSE);
    CMediaType type;
    ASSERT_EQ(parser.GetMediaType(&type), S_OK);
    EXPECT_TRUE(IsH265AnnexBSubtype(type.subtype));
    EXPECT_EQ(ToBytes(GetVideoHeaderExtension(type).value()), ToBytes(kept));
    EXPECT_EQ(GetVideoFrameDuration(type), 333333);
    EXPECT_EQ(GetVideoBitmapInfoHeader(type)->biSizeImage, 1920u * 1080 * 3);
  }

  CMiniParserH265 parser;
  ASSERT_EQ(parser.SetParameterSets(kept), S_OK);
  // The sets are already known from SetParameterSets, so an empty input is enough to finish.
  ASSERT_EQ(parser.Parse({}), S_OK);
  VIDEOINFOHEADER2 header;
  parser.FillVideoInfoHeader2(&header);
  // Samples of 4:3 widen the picture: 1920 * 4 / 3 = 2560.
  EXPECT_EQ(
      std::tuple(header.dwPictAspectRatioX, header.dwPictAspectRatioY, header.dwInterlaceFlags),
      std::tuple(2560u, 1080u, 0u));
}

TEST(H265SampleParser, GoesByTheFirstDecisiveUnit) {
  // This PPS puts two extra bits before the slice type.
  CBuffer record;
  ASSERT_EQ(BuildHvcC(StartCodes({Vps(), Sps(), Pps("00 3:2")}), &record, H265Form::Hvc1), S_OK);
  CH265SampleParser parser;
  ASSERT_EQ(parser.Init(CodecType(Fourcc("hvc1"), record.View())), S_OK);

  const Bytes sei = Hex("4E01 0580");
  // If the two extra bits were not skipped, the first of them would be read as ue:0, and this P
  // slice would pass for a B slice.
  const Bytes p = NalUnit("0201", "1 ue:0 11 ue:1 16:0xFFFF");
  const Bytes b = NalUnit("0201", "1 ue:0 11 ue:0 16:0xFFFF");
  const struct {
    Bytes sample;
    PictureType type;
  } cases[] = {
      {LengthPrefixed(4, {sei, {}, p}), PictureType::P},
      // Parameter sets that come again in front of every picture.
      {LengthPrefixed(4, {Vps(), Sps(), Pps(), sei, p}), PictureType::P},
      {LengthPrefixed(4, {Vps(), Sps(), Pps(), b}), PictureType::B},
      {LengthPrefixed(4, {Vps(), Sps(), Pps(), Hex("2601 AF0680")}), PictureType::I},
      {LengthPrefixed(4, {Vps(), Sps(), Pps(), Hex("2A01 AF0680")}), PictureType::I},
      {LengthPrefixed(4, {Vps(), Sps(), Pps(), Hex("2001 AF0680")}), PictureType::I},  // BLA
      {LengthPrefixed(4, {Vps(), Sps(), Pps(), Hex("2E01 AF0680")}), PictureType::I},  // kept IRAP
      {LengthPrefixed(4, {Vps(), Sps(), Pps()}), PictureType::Unknown},
      {LengthPrefixed(4, {NalUnit("0201", "0 ue:0 9:1 11 ue:2 8:1")}), PictureType::B},
      {LengthPrefixed(4, {NalUnit("0201", "1 ue:0 11 ue:3 16:1")}), PictureType::Unknown},
      {LengthPrefixed(4, {Hex("2401 AF0680")}), PictureType::I},        // a broken link
      {LengthPrefixed(4, {Hex("A601 AF0680")}), PictureType::Unknown},  // the forbidden bit
      {LengthPrefixed(4, {sei}), PictureType::Unknown},
      {Hex("00000006 2601 AF0680"), PictureType::Unknown},
      {{}, PictureType::Unknown}};
  for (const auto& c : cases) EXPECT_EQ(parser.GetPictureType(c.sample), c.type) << &c - cases;
}

TEST(MiniParserH265, TypesSamplesWithStartCodes) {
  const Bytes b = NalUnit("0001", "1 ue:0 ue:0 16:0xFFFF");
  const Bytes sei = Hex("4E01 0580");
  // No parameter sets are given here, so slice headers are read as having no extra bits, which is
  // how b is spelled.
  const CMiniParserH265 parser;
  EXPECT_EQ(parser.GetAnnexBPictureType(StartCodes({sei, b})), PictureType::B);
  EXPECT_EQ(parser.GetAnnexBPictureType(Hex("000001 2801 AF")), PictureType::I);
  // Data must begin with a start code; one stray byte in front makes it unreadable.
  EXPECT_EQ(parser.GetAnnexBPictureType(Hex("01 000001 2801 AF")), kSliceUnreadable);
  EXPECT_EQ(parser.GetAnnexBPictureType(StartCodes({sei})), kSliceUnreadable);
  EXPECT_TRUE(parser.IsFirstSliceSegment(b));
  // The flag is the top bit of the third byte and so is present, but four bytes are still too few
  // for a slice.
  EXPECT_FALSE(parser.IsFirstSliceSegment(ByteView(b).first(4)));
}

TEST(HevcConfiguration, GroupsUnitsByTypeAndKeepsAShortOneAtTheEnd) {
  const Bytes sei = Hex("4E01 0580");
  const Bytes shortPps = Hex("4401 C1");
  CBuffer record;
  ASSERT_EQ(BuildHvcC(Join({StartCodes({sei, Pps(), Vps(), Sps()}), Hex("000001"), shortPps}),
                      &record, H265Form::Hvc1),
            S_OK);
  // The arrays go by unit type, not by input order, while units of one type keep their order. SEI
  // has type 39 = 0x27 and lacks the completeness bit even in the hvc1 form.
  EXPECT_EQ(ToBytes(record.View().subspan(22)),
            Join({Hex("04 A0 0001"), LengthPrefixed(2, {Vps()}), Hex("A1 0001"),
                  LengthPrefixed(2, {Sps()}), Hex("A2 0002"), LengthPrefixed(2, {Pps(), shortPps}),
                  Hex("27 0001"), LengthPrefixed(2, {sei})}));
}

TEST(HevcConfiguration, IsReadOnlyWhenWhole) {
  const Bytes record = Record(0);
  HvcCInfo info;
  ASSERT_EQ(ParseHvcC(&info, record), S_OK);
  EXPECT_EQ(std::tuple(info.profileIdc, info.levelIdc, info.nalLengthSize), std::tuple(1, 120, 4));
  for (size_t size = 0; size < record.size(); ++size) {
    EXPECT_EQ(ParseHvcC(&info, ByteView(record).first(size)), E_FAIL) << size;
  }
  // The box has a size of 8 and so is empty. The record behind it lies outside and must not be
  // used.
  EXPECT_EQ(ParseHvcC(&info, Join({Boxed({}), record})), VFW_E_INVALID_MEDIA_TYPE);
}

TEST(H265MediaType, ConvertsBetweenItsForms) {
  const Bytes complete = Record(0x80), open = Record(0);
  // Start codes become complete arrays for hvc1 and open ones for hev1, while an existing record
  // keeps its bits even when the form changes. The Iso forms wrap the record in a box. A type that
  // already has start codes keeps the spelling of its subtype.
  const struct {
    CMediaType source;
    H265Form form;
    GUID subtype;
    Bytes sequenceHeader;
  } cases[] = {
      {CodecType(Fourcc("H265"), kUnits), H265Form::IsoHvc1, Iso("hvc1"), Boxed(complete)},
      {CodecType(Fourcc("H265"), kUnits), H265Form::Hvc1, Fourcc("hvc1"), complete},
      {CodecType(Fourcc("h265"), kUnits), H265Form::IsoHev1, Iso("hev1"), Boxed(open)},
      {CodecType(Fourcc("h265"), kUnits), H265Form::Hev1, Fourcc("hev1"), open},
      {CodecType(Fourcc("HVC1"), open, FORMAT_MPEG2Video), H265Form::IsoHvc1, Iso("hvc1"),
       Boxed(open)},
      {CodecType(Iso("hvc1"), Boxed(open), FORMAT_VideoInfo2), H265Form::IsoHvc1, Iso("hvc1"),
       Boxed(open)},
      {CodecType(Fourcc("hvc1"), Boxed(open)), H265Form::IsoHvc1, Iso("hvc1"), Boxed(open)},
      {CodecType(Iso("HEV1"), Boxed(open)), H265Form::IsoHev1, Iso("hev1"), Boxed(open)},
      {CodecType(Iso("hev1"), Boxed(open)), H265Form::Hvc1, Fourcc("hvc1"), open},
      {CodecType(Iso("hev1"), Boxed(open)), H265Form::StartCodes, Fourcc("h265"), kUnits},
      {CodecType(Fourcc("hvc1"), open), H265Form::StartCodes, Fourcc("h265"), kUnits},
      {CodecType(Fourcc("hev1"), {}), H265Form::StartCodes, Fourcc("h265"), {}},
      {CodecType(Fourcc("H265"), kUnits), H265Form::StartCodes, Fourcc("H265"), kUnits}};
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    CMediaType type;
    ASSERT_EQ(type.Set(c.source), S_OK);
    ASSERT_EQ(ConvertH265MediaType(&type, c.form), S_OK);
    // This holds for sources with other format types too, as the conversion rebuilds the format
    // block.
    EXPECT_TRUE(type.formattype == FORMAT_VideoInfo);
    ExpectCodecType(type, c.subtype, c.sequenceHeader);
    ExpectSurvivesLackOfMemory(c.source,
                               [&](CMediaType* t) { return ConvertH265MediaType(t, c.form); });
  }
}

TEST(H265MediaType, TellsWhyItCannotConvert) {
  // Unlike the other tables this one is not const, because the conversion works on the type in
  // place. The unit of 65536 bytes is one more than the 16-bit length in a record can state.
  struct {
    CMediaType type;
    H265Form form;
    HRESULT result;
  } cases[] = {
      {CodecType(Fourcc("hvc1"), {}), H265Form::IsoHvc1, VFW_E_INVALID_MEDIA_TYPE},
      {CodecType(Fourcc("avc1"), Record(0)), H265Form::IsoHvc1, VFW_E_INVALID_MEDIA_TYPE},
      {CodecType(Iso("hvc1"), Hex("000000")), H265Form::Hvc1, VFW_E_INVALID_MEDIA_TYPE},
      {CodecType(Iso("hvc1"), Boxed(Hex("01"))), H265Form::StartCodes, VFW_E_INVALID_MEDIA_TYPE},
      {CodecType(Fourcc("H265"), StartCodes({Vps(), Sps(), Pps(), Bytes(65536, 0x4E)})),
       H265Form::Hvc1, VFW_E_INVALID_MEDIA_TYPE},
      {CodecType(Fourcc("H265"), kUnits), H265Form{5}, E_INVALIDARG}};
  for (auto& c : cases) EXPECT_EQ(ConvertH265MediaType(&c.type, c.form), c.result) << &c - cases;
  EXPECT_EQ(ConvertH265MediaType(nullptr, H265Form::Hvc1), E_POINTER);
}

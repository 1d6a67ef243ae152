// Decoder configurations, parameter sets and picture types. The input is a block of configuration,
// which every reader gets whatever its form, and a sample behind it.

#include "common/h264/h264_sample_parser.h"
#include "common/h264/h265_sample_parser.h"
#include "common/h264/hevc_configuration.h"
#include "common/isoread/sample_entry_config.h"
#include "common/media/mpeg4_visual.h"
#include "fuzz/fuzz_input.h"
#include "support/video_types.h"

namespace {

// Gives the same bytes to the readers of several forms of AVC header, where a failure is
// acceptable, and then checks a round trip.
void ReadAvc(ByteView bytes) {
  AvcDecoderConfiguration configuration;
  CBuffer units, box;
  ParseAvcC(&configuration, bytes, &units);
  ParseAvcCBox(&configuration, bytes, &units);
  LengthChainToStartCodes(&configuration, bytes, &units);
  Touch(FindNalUnit(bytes, GetSequenceHeaderFraming(bytes), kAvcSps));
  for (const auto format : {SequenceHeaderFormat::VideoInfo, SequenceHeaderFormat::Mpeg2Video}) {
    AvcSequenceHeader header(format);
    header.ToStartCodes(bytes);
    header.ParseAvcC(bytes);
  }
  // Bytes that no box can be built from end here. A box written with 2-byte lengths has to be
  // accepted by the parser and reported as such.
  if (BuildAvcC(bytes, 2, &box) != S_OK) return;
  REQUIRE(ParseAvcCBox(&configuration, box.View(), &units) == S_OK);
  REQUIRE(configuration.nalLengthSize == 2);
}

void ReadHevc(ByteView bytes) {
  CBuffer units, box;
  HvcCInfo info;
  ParseHvcC(&info, bytes);
  HvcCToAnnexB(bytes, &units);
  // No length size is passed this time; the box has to read back with 4-byte lengths.
  if (BuildHvcC(bytes, &box, H265Form::IsoHvc1) != S_OK) return;
  REQUIRE(ParseHvcC(&info, box.View()) == S_OK && info.nalLengthSize == 4);
}

// One parser goes through these calls without a reset, so the later ones also meet the state that
// earlier, perhaps failed, parses left behind.
void ReadHevcStream(ByteView bytes, ByteView sample) {
  CMiniParserH265 parser;
  // The sample is tried only if the configuration does not parse, and a media type is asked for
  // once either has succeeded.
  if (parser.Parse(bytes) == S_OK || parser.Parse(sample) == S_OK) {
    CMediaType type;
    parser.GetMediaType(&type);
  }
  parser.GetAnnexBPictureType(sample);
  parser.GetSlicePictureType(sample);
  parser.IsFirstSliceSegment(sample);

  parser.ParseVPSBytes(bytes);
  parser.ParseSPSBytes(bytes);
  parser.ParsePPSBytes(sample);
  MiniParserFormatInfo info;
  parser.GetFormatInfo(&info);
}

void ReadEntryBoxes(ByteView bytes) {
  CBuffer extracted;
  Bytes copied(bytes.size());
  uint32_t size = 0;
  if (FAILED(ExtractSampleEntryConfig(bytes, &extracted))) return;
  // With nothing extracted the copy is skipped and size stays 0, so the comparison below is of two
  // empty ranges. Otherwise both functions have to give the same bytes.
  REQUIRE(extracted.Used() == 0 || SUCCEEDED(CopySampleEntryConfig(bytes, copied, &size)));
  REQUIRE(std::ranges::equal(ByteView(copied).first(size), extracted.View()));
}

CMediaType TypeWith(const GUID& subtype, const Bytes& bytes) {
  // The configuration follows the BITMAPINFOHEADER and headerSize covers both: 10 bytes behind the
  // 40 of the structure make 50.
  CMediaType type = MakeVideoType(
      {.headerSize = static_cast<DWORD>(sizeof(BITMAPINFOHEADER) + bytes.size()), .tail = bytes});
  type.SetSubtype(subtype);
  return type;
}

// A picture type must be found wherever the sample is cut.
template <class Parse>
void RequireSameInPieces(PictureType whole, ByteView sample, Parse parse) {
  // A sample of 10 bytes is cut into 3 and 7. The pieces are copies, so a read past the cut is
  // caught instead of finding the rest of the sample. They must be parsed in this order, as the
  // parser may carry state from the first to the second.
  const size_t cut = sample.size() / 3;
  const PictureType first = parse(ToBytes(sample.first(cut)));
  const PictureType second = parse(ToBytes(sample.subspan(cut)));
  // Nothing is asked of the pieces when the whole has no known type. Otherwise the first piece
  // decides if it gives an answer, and the second if it does not.
  REQUIRE(whole == PictureType::Unknown ||
          whole == (first != PictureType::Unknown ? first : second));
}

void ReadPictureTypes(const Bytes& bytes, ByteView sample) {
  CH265SampleParser hevc;
  hevc.Init(TypeWith(IsoSubtype(FourCC("hvc1")), bytes));
  REQUIRE(hevc.GetPictureType(sample) <= PictureType::B);

  CH264SampleParser avc;
  avc.Init(TypeWith(IsoSubtype(FourCC("avc1")), bytes));
  const PictureType whole = avc.GetPictureType(sample);
  // Without this the pieces would go on from what the whole sample left in the parser.
  avc.Reset();
  RequireSameInPieces(whole, sample, [&](ByteView piece) { return avc.GetPictureType(piece); });

  // Both pieces share this state, so the second goes on where the first stopped.
  Mpeg4VisualScanState state;
  RequireSameInPieces(GetMpeg4VisualPictureType(sample), sample,
                      [&](ByteView piece) { return GetMpeg4VisualPictureType(&state, piece); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  // A length beyond the end of the input takes everything and leaves an empty sample for the
  // readers below.
  const Bytes configuration = input.ReadBlock();
  ReadAvc(configuration);
  ReadHevc(configuration);
  ReadHevcStream(configuration, input.Rest());
  ReadEntryBoxes(configuration);
  ReadPictureTypes(configuration, input.Rest());
  return 0;
}

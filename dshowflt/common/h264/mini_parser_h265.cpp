/*
 * Finds the VPS, SPS and PPS in a start-code stream, derives the video format from them and tells
 * the type of a picture from its units. ReadParameterSets fills m_vps, m_sps and m_pps, from which
 * GetFormatInfo works out sizes, rate and depths, and ReadSliceHeader the layout of a slice. Slice
 * headers can therefore be read only after the sets that they depend on. Parse tries the sets
 * given beforehand and turns to the stream only when those are not complete.
 */
#include "common/h264/mini_parser_h265.h"

#include <algorithm>

#include "common/h264/nal_units.h"
#include "common/h264/sequence_header.h"
#include "common/media/byte_search.h"
#include "common/result.h"

namespace {

constexpr size_t kMinSliceSize = 5;
constexpr PictureType kTypeOfH265Slice[] = {PictureType::B, PictureType::P, PictureType::I};
constexpr double kDefaultFrameRate = 30;

// By aspect_ratio_idc. 0 is unspecified, 1 square.
constexpr uint8_t kFirstNonSquareAspect = 2;
constexpr Ratio kNonSquareAspects[] = {{12, 11}, {10, 11},  {16, 11}, {40, 33}, {24, 11},
                                       {20, 11}, {32, 11},  {80, 33}, {18, 11}, {15, 11},
                                       {64, 33}, {160, 99}, {4, 3},   {3, 2},   {2, 1}};

std::optional<Ratio> SampleAspect(const HevcVui& vui) {
  if (vui.aspectRatioIdc == HevcVui::kExtendedSar) {
    if (vui.sarWidth == 0 || vui.sarHeight == 0) return std::nullopt;
    return Ratio{vui.sarWidth, vui.sarHeight};
  }
  // 0 and 1 wrap round to huge numbers here, so one test turns them away along with those beyond
  // the table; 2 is the first entry and 16 the last.
  const size_t index = vui.aspectRatioIdc - kFirstNonSquareAspect;
  if (index >= std::size(kNonSquareAspects)) return std::nullopt;
  return kNonSquareAspects[index];
}

double FrameRate(const HevcVps& vps, const HevcSps& sps) {
  // The VPS goes before the SPS, and timing with a zero in it is passed over. 60000 and 1001 give
  // about 59.94.
  for (const HevcTiming& timing : {vps.timing, sps.vui.timing}) {
    if (timing.present && timing.timeScale != 0 && timing.numUnitsInTick != 0) {
      return static_cast<double>(timing.timeScale) / timing.numUnitsInTick;
    }
  }
  return kDefaultFrameRate;
}

// A window that would leave no picture is disregarded.
uint32_t Crop(uint32_t size, uint64_t before, uint64_t after, bool chromaIsHalved) {
  // The window counts in chroma samples: with 4:2:0, a height of 1088 and 4 below give 1088 - 4 *
  // 2 = 1080.
  const uint64_t margins = (before + after) * (chromaIsHalved ? 2 : 1);
  return margins < size ? size - margins : size;
}

// The bytes from the start code of the first VPS on.
ByteView SkipToVps(ByteView bytes) {
  for (NalUnitWalker walker(bytes);;) {
    const ByteView unit = walker.Next();
    if (unit.empty()) return {};
    if (IntactHevcNalType(unit[0]) == kHevcVps) {
      return bytes.subspan(unit.data() - bytes.data() - kStartCodeSize);
    }
  }
}

bool BeginsWithStartCode(ByteView bytes) {
  const ByteView lead = bytes.first(bytes.size() - FindNextStartCode(bytes).size());
  // Zeros may stand before the start code, as in the form 00 00 00 01.
  return std::ranges::all_of(lead, [](uint8_t byte) { return byte == 0; });
}

}  // namespace

HRESULT CMiniParserH265::Parse(ByteView bytes) {
  if (m_complete) return S_FALSE;
  if (AddParameterSet(&m_formatInfo, m_parameterSets.View()) != S_OK) {
    RETURN_IF_FAILED(m_carried.Append(bytes));
    const ByteView input = m_carried.View();
    const std::optional<ByteView> sets = ReadParameterSets(SkipToVps(input));
    if (!sets) {
      RETURN_IF_FAILED(m_carried.Set(input.last(std::min(input.size(), kStartCodeSize))));
      return S_FALSE;
    }
    RETURN_IF_FAILED(SetParameterSets(*sets));
    RETURN_IF_FAILED(GetFormatInfo(&m_formatInfo));
  }
  // Not before SetParameterSets, because the sets found are a view into m_carried.
  m_carried.Free();
  m_complete = true;
  return S_OK;
}

HRESULT CMiniParserH265::GetMediaType(CMediaType* type) {
  VIDEOINFOHEADER header;
  FillVideoInfoHeader(&header);
  RETURN_IF_FAILED(type->SetFormat(BytesOfObject(header)));
  type->SetType(MEDIATYPE_Video);
  type->SetFormatType(FORMAT_VideoInfo);
  type->SetTemporalCompression(true);
  return ReplaceSequenceHeader(type, FourccSubtype(FourCC("H265")), m_parameterSets.View());
}

HRESULT CMiniParserH265::AddParameterSet(MiniParserFormatInfo* info, ByteView bytes) {
  // `info` is left alone when a set is missing, but m_vps, m_sps and m_pps may have changed by
  // then.
  return ReadParameterSets(bytes) ? GetFormatInfo(info) : kParameterSetsIncomplete;
}

std::optional<ByteView> CMiniParserH265::ReadParameterSets(ByteView bytes) {
  // A damaged set still counts: the decoder gets it as it is, and its first fields are good.
  bool hasVps = false, hasSps = false, hasPps = false;
  NalUnitWalker walker(bytes);
  for (ByteView unit; !(unit = walker.Next()).empty();) {
    if (unit.size() <= kHevcNalHeaderSize) continue;
    const uint8_t type = IntactHevcNalType(unit[0]);
    const ByteView payload = unit.subspan(kHevcNalHeaderSize);
    // Only what follows shows that a VPS or SPS has ended. A PPS may also be the last unit, and
    // then all the bytes are returned.
    const bool endsAtStartCode = !walker.Rest().empty();
    if (type == kHevcVps && endsAtStartCode) hasVps = SUCCEEDED(ParseVPSBytes(payload));
    if (type == kHevcSps && endsAtStartCode) hasSps = SUCCEEDED(ParseSPSBytes(payload));
    if (type == kHevcPps) hasPps = SUCCEEDED(ParsePPSBytes(payload));
    if (hasVps && hasSps && hasPps) {
      if (!endsAtStartCode) return bytes;
      // Goes kStartCodeSize bytes beyond the last unit, so that a VPS or SPS at the end still has
      // something behind it when the result is read again.
      return bytes.first(bytes.size() - walker.Rest().size() + kStartCodeSize);
    }
  }
  return std::nullopt;
}

HRESULT CMiniParserH265::GetFormatInfo(MiniParserFormatInfo* info) const {
  const auto& window = m_sps.conformanceWindow;
  const bool is420 = m_sps.chromaFormatIdc == 1;
  const bool is422 = m_sps.chromaFormatIdc == 2;
  *info = {};
  // 4:2:0 and 4:2:2 halve the chroma across, only 4:2:0 halves it down.
  info->width = Crop(m_sps.width, window.left, window.right, is420 || is422);
  info->height = Crop(m_sps.height, window.top, window.bottom, is420);
  info->frameRate = FrameRate(m_vps, m_sps);
  info->lumaBitDepth = m_sps.bitDepthLumaMinus8 + 8;
  info->chromaBitDepth = m_sps.bitDepthChromaMinus8 + 8;
  info->sampleAspect = SampleAspect(m_sps.vui);
  info->interlaced = !m_vps.profile.progressiveSource;
  // ParseSPS does not keep its profile, so the VPS has to supply both.
  info->profile = m_vps.profile.profileIdc;
  info->level = m_vps.profile.levelIdc;
  return S_OK;
}

HRESULT CMiniParserH265::ParseVPSBytes(ByteView payload) {
  RbspBitReader reader(payload);
  return ParseVPS(&reader, &m_vps);
}

HRESULT CMiniParserH265::ParseSPSBytes(ByteView payload) {
  RbspBitReader reader(payload);
  // This also changes the field widths by which ReadSliceHeader reads.
  return ParseSPS(&reader, &m_sps);
}

HRESULT CMiniParserH265::ParsePPSBytes(ByteView payload) {
  RbspBitReader reader(payload);
  return ParsePPS(&reader, &m_pps);
}

std::optional<HevcSliceHeaderStart> CMiniParserH265::ReadSliceHeader(ByteView unit) const {
  if (unit.size() < kMinSliceSize) return std::nullopt;
  RbspBitReader reader(unit.subspan(kHevcNalHeaderSize));
  return ParseSliceSegmentHeaderStart(&reader, HevcNalType(unit[0]), m_sps, m_pps);
}

PictureType CMiniParserH265::GetSlicePictureType(ByteView unit) const {
  const std::optional<HevcSliceHeaderStart> slice = ReadSliceHeader(unit);
  if (!slice) return kSliceUnreadable;
  // Only the first segment's type stands for the picture; the others answer B whatever they hold.
  if (!slice->firstSliceSegmentInPic) return PictureType::B;
  return slice->sliceType < std::size(kTypeOfH265Slice) ? kTypeOfH265Slice[slice->sliceType]
                                                        : kSliceUnreadable;
}

bool CMiniParserH265::IsFirstSliceSegment(ByteView unit) const {
  const std::optional<HevcSliceHeaderStart> slice = ReadSliceHeader(unit);
  return slice && slice->firstSliceSegmentInPic;
}

PictureType CMiniParserH265::GetAnnexBPictureType(ByteView sample) const {
  if (!BeginsWithStartCode(sample)) return kSliceUnreadable;
  NalUnitWalker walker(sample);
  for (ByteView unit; !(unit = walker.Next()).empty();) {
    const uint8_t type = HevcNalType(unit[0]);
    // Decided without a slice header, so this works before any parameter set is read.
    if (IsHevcIdrSlice(type) || type == kHevcVps) return PictureType::I;
    // The first ordinary slice settles it; units of other kinds before it are passed over.
    if (IsHevcOrdinarySlice(type)) return GetSlicePictureType(unit);
  }
  return kSliceUnreadable;
}

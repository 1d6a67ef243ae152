/*
 * Reads the VPS, SPS and PPS of H.265 and the start of a slice segment header, field by field in
 * stream order. Nothing marks where a field lies, so those that are not kept must still be skipped
 * at their exact length, or the ones behind them come out wrong. The slice header needs the SPS
 * and PPS parsed beforehand, because they give the widths of its fields and say which are there. A
 * count out of range ends a parser at once with S_FALSE.
 */
#include "common/h264/hevc_parameter_sets.h"

#include <bit>

#include "common/h264/hevc_syntax.h"
#include "common/h264/nal_units.h"

namespace {

constexpr uint32_t kMaxLayerSets = 1024;
constexpr uint32_t kMaxLog2PicOrderCntLsbMinus4 = 12;
constexpr uint32_t kMaxLog2CtbSize = 6;
constexpr uint32_t kMaxLongTermRefPics = 32;

// S_FALSE is a success code too, so callers that test with SUCCEEDED() accept a set that is cut
// short.
HRESULT Completeness(const BitReader& reader) { return reader.Ok() ? S_OK : S_FALSE; }

void SkipSubLayerOrdering(BitReader* reader, uint32_t maxSubLayersMinus1) {
  // Three codes for each sub-layer, or three that hold for all: with maxSubLayersMinus1 of 2, nine
  // or three.
  const bool forEachSubLayer = reader->ReadBit();
  SkipCodes(reader, 3 * (forEachSubLayer ? maxSubLayersMinus1 + 1 : 1));
}

bool SkipVpsHrdParameters(BitReader* reader, uint32_t maxSubLayersMinus1) {
  const uint32_t count = reader->ReadUE();
  if (count > kMaxLayerSets) return false;
  // Declared outside the loop, because a structure without common information of its own is laid
  // out by the flags of the one before.
  HevcHrdCommonInfo common;
  for (uint32_t i = 0; i < count && reader->Ok(); ++i) {
    SkipCodes(reader, 1);  // hrd_layer_set_idx
    // The first structure must have common information, so the stream has no flag for it.
    const bool hasCommonInfo = i == 0 || reader->ReadBit();
    if (!ParseHrdParameters(reader, &common, hasCommonInfo, maxSubLayersMinus1)) return false;
  }
  return true;
}

void ParsePictureFormat(BitReader* reader, HevcSps* sps) {
  sps->chromaFormatIdc = reader->ReadUE();
  sps->separateColourPlane = sps->chromaFormatIdc == 3 && reader->ReadBit();
  sps->width = reader->ReadUE();
  sps->height = reader->ReadUE();
  if (reader->ReadBit()) {
    // A braced list is evaluated from left to right, so the reads follow the stream: left, right,
    // top, bottom.
    sps->conformanceWindow = {reader->ReadUE(), reader->ReadUE(), reader->ReadUE(),
                              reader->ReadUE()};
  }
  sps->bitDepthLumaMinus8 = reader->ReadUE();
  sps->bitDepthChromaMinus8 = reader->ReadUE();
}

// A slice's address counts coding tree blocks, those that the picture's edge cuts included.
bool ParseCodingBlockSizes(BitReader* reader, HevcSps* sps) {
  // Added in 64 bits so that a huge code cannot wrap round and pass the check, which must come
  // before the shifts by log2CtbSize.
  const uint64_t log2MinSize = reader->ReadUE() + uint64_t{3};
  const uint64_t log2CtbSize = log2MinSize + reader->ReadUE();
  if (log2CtbSize > kMaxLog2CtbSize) return false;
  const auto blocksIn = [&](uint64_t size) {
    return (size + (1 << log2CtbSize) - 1) >> log2CtbSize;
  };
  const uint64_t blocks = blocksIn(sps->width) * blocksIn(sps->height);
  // For 1920x1080 in blocks of 64 there are 30 * 17 = 510 blocks, the last address is 509 and an
  // address takes 9 bits. A picture without area gets 0, since blocks - 1 would wrap round.
  sps->sliceAddressBits = blocks > 0 ? std::bit_width(blocks - 1) : 0;
  return true;
}

void SkipCodingTools(BitReader* reader) {
  SkipCodes(reader, 4);  // transform block sizes and depths
  const bool scalingListsEnabled = reader->ReadBit();
  if (scalingListsEnabled && reader->ReadBit()) ParseScalingListData(reader);
  reader->SkipBits(2);      // asymmetric partitions, sample adaptive offset
  if (reader->ReadBit()) {  // pcm_enabled_flag
    reader->SkipBits(4 + 4);
    SkipCodes(reader, 2);
    reader->SkipBits(1);
  }
}

bool SkipLongTermRefPics(BitReader* reader, const HevcSps& sps) {
  const uint32_t count = reader->ReadBit() ? reader->ReadUE() : 0;
  if (count > kMaxLongTermRefPics) return false;
  // Each entry is a picture order count and a flag, so log2MaxPicOrderCntLsb must be set by now:
  // three entries at 8 bits take 27.
  reader->SkipBits(count * (sps.log2MaxPicOrderCntLsb + 1));
  return true;
}

void SkipTiles(BitReader* reader) {
  const uint64_t columnsMinus1 = reader->ReadUE();
  const uint64_t rowsMinus1 = reader->ReadUE();
  const bool uniformSpacing = reader->ReadBit();
  // The last column and row have no size of their own, being what is left over: four columns and
  // two rows take 3 + 1 codes.
  if (!uniformSpacing) SkipCodes(reader, columnsMinus1 + rowsMinus1);
  reader->SkipBits(1);  // loop_filter_across_tiles_enabled_flag
}

}  // namespace

HRESULT ParseVPS(RbspBitReader* reader, HevcVps* vps) {
  *vps = {};
  vps->id = reader->ReadBits(4);
  reader->SkipBits(2 + 6);  // base layer flags, vps_max_layers_minus1
  vps->maxSubLayersMinus1 = reader->ReadBits(3);
  vps->temporalIdNesting = reader->ReadBit();
  reader->SkipBits(16);  // reserved
  ParseProfileTierLevel(reader, &vps->profile, vps->maxSubLayersMinus1);
  SkipSubLayerOrdering(reader, vps->maxSubLayersMinus1);

  const uint32_t layers = reader->ReadBits(6) + 1;
  const uint32_t layerSetsMinus1 = reader->ReadUE();
  if (layerSetsMinus1 >= kMaxLayerSets) return S_FALSE;
  // Each layer set but the first has a flag for each layer, so 3 layers and a layerSetsMinus1 of 2
  // take 6 bits.
  reader->SkipBits(layerSetsMinus1 * layers);

  ParseTiming(reader, &vps->timing);
  if (vps->timing.present && !SkipVpsHrdParameters(reader, vps->maxSubLayersMinus1)) return S_FALSE;
  reader->SkipBits(1);  // vps_extension_flag
  return Completeness(*reader);
}

HRESULT ParseSPS(RbspBitReader* reader, HevcSps* sps) {
  *sps = {};
  reader->SkipBits(4);  // sps_video_parameter_set_id
  sps->maxSubLayersMinus1 = reader->ReadBits(3);
  sps->temporalIdNesting = reader->ReadBit();
  // Read only to get past it; the profile and level that are kept come from the VPS.
  HevcProfileTierLevel profile;
  ParseProfileTierLevel(reader, &profile, sps->maxSubLayersMinus1);
  SkipCodes(reader, 1);  // sps_seq_parameter_set_id
  ParsePictureFormat(reader, sps);

  const uint32_t log2MaxPicOrderCntLsbMinus4 = reader->ReadUE();
  if (log2MaxPicOrderCntLsbMinus4 > kMaxLog2PicOrderCntLsbMinus4) return S_FALSE;
  sps->log2MaxPicOrderCntLsb = log2MaxPicOrderCntLsbMinus4 + 4;
  SkipSubLayerOrdering(reader, sps->maxSubLayersMinus1);
  if (!ParseCodingBlockSizes(reader, sps)) return S_FALSE;
  SkipCodingTools(reader);
  if (!ParseShortTermRefPicSets(reader) || !SkipLongTermRefPics(reader, *sps)) return S_FALSE;
  reader->SkipBits(2);  // temporal motion vector prediction, strong intra smoothing

  if (reader->ReadBit() && !ParseVUI(reader, &sps->vui, sps->maxSubLayersMinus1)) return S_FALSE;
  reader->SkipBits(1);  // sps_extension_present_flag
  return Completeness(*reader);
}

HRESULT ParsePPS(RbspBitReader* reader, HevcPps* pps) {
  SkipCodes(reader, 2);  // its own identifier and the SPS's
  pps->dependentSliceSegmentsEnabled = reader->ReadBit();
  pps->outputFlagPresent = reader->ReadBit();
  pps->numExtraSliceHeaderBits = reader->ReadBits(3);

  reader->SkipBits(2);                          // sign data hiding, CABAC initialisation
  SkipCodes(reader, 3);                         // reference counts, initial quantiser
  reader->SkipBits(2);                          // constrained intra prediction, transform skip
  if (reader->ReadBit()) SkipCodes(reader, 1);  // diff_cu_qp_delta_depth
  SkipCodes(reader, 2);                         // chroma quantiser offsets
  reader->SkipBits(4);                          // slice offsets, weighted prediction, bypass
  const bool tilesEnabled = reader->ReadBit();
  reader->SkipBits(1);  // entropy_coding_sync_enabled_flag
  // The flag for entropy coding lies between the tile flag and the tile data, hence the variable.
  if (tilesEnabled) SkipTiles(reader);
  reader->SkipBits(1);      // pps_loop_filter_across_slices_enabled_flag
  if (reader->ReadBit()) {  // deblocking_filter_control_present_flag
    reader->SkipBits(1);
    if (!reader->ReadBit()) SkipCodes(reader, 2);
  }
  if (reader->ReadBit()) ParseScalingListData(reader);
  reader->SkipBits(1);   // lists_modification_present_flag
  SkipCodes(reader, 1);  // log2_parallel_merge_level_minus2
  reader->SkipBits(1);   // slice_segment_header_extension_present_flag
  return Completeness(*reader);
}

HevcSliceHeaderStart ParseSliceSegmentHeaderStart(RbspBitReader* reader, uint8_t nalType,
                                                  const HevcSps& sps, const HevcPps& pps) {
  HevcSliceHeaderStart slice;
  slice.firstSliceSegmentInPic = reader->ReadBit();
  const bool isRandomAccessPoint = nalType >= 16 && nalType <= 23;
  if (isRandomAccessPoint) slice.noOutputOfPriorPics = reader->ReadBit();
  slice.picParameterSetId = reader->ReadUE();
  if (!slice.firstSliceSegmentInPic) {
    if (pps.dependentSliceSegmentsEnabled) slice.dependentSliceSegment = reader->ReadBit();
    // The first segment has address 0 and sends none.
    slice.sliceSegmentAddress = reader->ReadBits(sps.sliceAddressBits);
  }
  // A dependent segment takes the rest from the slice segment before it, so the fields below stay
  // at their defaults.
  if (slice.dependentSliceSegment) return slice;

  reader->SkipBits(pps.numExtraSliceHeaderBits);
  slice.sliceType = reader->ReadUE();
  if (pps.outputFlagPresent) slice.picOutput = reader->ReadBit();
  if (sps.separateColourPlane) slice.colourPlaneId = reader->ReadBits(2);
  // An IDR picture has no picture order bits in its header; they count as 0.
  if (!IsHevcIdrSlice(nalType)) {
    slice.picOrderCntLsb = reader->ReadBits(sps.log2MaxPicOrderCntLsb);
    slice.shortTermRefPicSetSps = reader->ReadBit();
  }
  return slice;
}

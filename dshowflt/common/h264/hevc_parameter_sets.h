// The parameter sets of ITU-T H.265, as far as the system needs their fields. Readers start behind
// the NAL header.
#pragma once

#include "common/media/bit_reader.h"
#include "platform/platform.h"

// The general part of profile_tier_level().
struct HevcProfileTierLevel {
  uint8_t profileSpace = 0;
  bool tier = false;
  uint8_t profileIdc = 0;
  uint32_t compatibilityFlags = 0;
  bool progressiveSource = false;
  bool interlacedSource = false;
  bool nonPackedConstraint = false;
  bool frameOnlyConstraint = false;
  uint8_t levelIdc = 0;
};

struct HevcTiming {
  bool present = false;
  uint32_t numUnitsInTick = 1;
  uint32_t timeScale = 30;
};

struct HevcVps {
  static constexpr uint8_t kNone = 16;

  uint8_t id = kNone;
  uint32_t maxSubLayersMinus1 = 0;
  bool temporalIdNesting = false;
  HevcProfileTierLevel profile;
  HevcTiming timing;
};

// What is absent from the stream stays 0.
struct HevcVui {
  static constexpr uint8_t kExtendedSar = 255;

  uint8_t aspectRatioIdc = 0;
  uint16_t sarWidth = 0;
  uint16_t sarHeight = 0;
  HevcTiming timing;
  uint32_t minSpatialSegmentationIdc = 0;
};

struct HevcSps {
  uint32_t maxSubLayersMinus1 = 0;
  bool temporalIdNesting = false;
  uint32_t chromaFormatIdc = 0;
  bool separateColourPlane = false;
  uint32_t width = 0;  // in luma samples
  uint32_t height = 0;
  struct {
    uint32_t left = 0, right = 0, top = 0, bottom = 0;  // in chroma samples
  } conformanceWindow;
  uint32_t bitDepthLumaMinus8 = 0;
  uint32_t bitDepthChromaMinus8 = 0;
  uint32_t log2MaxPicOrderCntLsb = 4;
  uint32_t sliceAddressBits = 0;
  HevcVui vui;
};

struct HevcPps {
  bool dependentSliceSegmentsEnabled = false;
  bool outputFlagPresent = false;
  uint32_t numExtraSliceHeaderBits = 0;
};

// Each fills its record afresh, and answers S_FALSE for a set that is cut short or has a count
// beyond the limits of the standard. The fields before that place are good all the same.
HRESULT ParseVPS(RbspBitReader* reader, HevcVps* vps);
HRESULT ParseSPS(RbspBitReader* reader, HevcSps* sps);
HRESULT ParsePPS(RbspBitReader* reader, HevcPps* pps);

struct HevcSliceHeaderStart {
  bool firstSliceSegmentInPic = false;
  bool noOutputOfPriorPics = false;
  uint32_t picParameterSetId = 0;
  bool dependentSliceSegment = false;
  uint32_t sliceSegmentAddress = 0;
  uint32_t sliceType = 0;  // 0 B, 1 P, 2 I
  bool picOutput = false;
  uint32_t colourPlaneId = 0;
  uint32_t picOrderCntLsb = 0;
  bool shortTermRefPicSetSps = false;
};

HevcSliceHeaderStart ParseSliceSegmentHeaderStart(RbspBitReader* reader, uint8_t nalType,
                                                  const HevcSps& sps, const HevcPps& pps);

// The syntax structures that the parameter sets of H.265 are made of. Those that answer a bool
// answer false at a count beyond the limits of the standard, behind which nothing can be read.
#pragma once

#include "common/h264/hevc_parameter_sets.h"

// Passes over Exp-Golomb codes, signed or not.
void SkipCodes(BitReader* reader, uint64_t count);

void ParseProfileTierLevel(BitReader* reader, HevcProfileTierLevel* general,
                           uint32_t maxSubLayersMinus1);

// The timing information of a VPS or a VUI, from its flag up to the HRD parameters.
void ParseTiming(BitReader* reader, HevcTiming* timing);

// What hrd_parameters() says for all sub-layers; in a VPS it carries over from one to the next.
struct HevcHrdCommonInfo {
  bool nalParameters = false;
  bool vclParameters = false;
  bool subPictureParameters = false;
};
bool ParseHrdParameters(BitReader* reader, HevcHrdCommonInfo* common, bool hasCommonInfo,
                        uint32_t maxSubLayersMinus1);

bool ParseVUI(BitReader* reader, HevcVui* vui, uint32_t maxSubLayersMinus1);

void ParseScalingListData(BitReader* reader);

// num_short_term_ref_pic_sets of an SPS and the sets that follow it.
bool ParseShortTermRefPicSets(BitReader* reader);

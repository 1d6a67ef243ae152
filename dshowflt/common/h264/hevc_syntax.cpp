/*
 * Reads the structures nested in the parameter sets whose length shows only as they are read, and
 * leaves the reader right behind them so that the caller can go on. Two of them can depend on an
 * earlier one of their kind: HRD parameters may be laid out by the common flags of the last, and a
 * reference picture set may be coded by its difference from the last. A count out of range answers
 * false, but running out of data does not, so the caller still has to ask the reader.
 */
#include "common/h264/hevc_syntax.h"

#include <cstdlib>
#include <optional>
#include <utility>

namespace {

constexpr uint32_t kMaxSubLayers = 8;
constexpr uint32_t kMaxCpbCount = 32;
constexpr uint32_t kMaxShortTermRefPicSets = 64;
constexpr uint32_t kMaxDeltaPocs = 16;

// Takes 2 + 1 + 5 + 32 + 4 + 44 = 88 bits, the length that ParseProfileTierLevel counts for the
// profile of a sub-layer.
void ParseGeneralProfileFlags(BitReader* reader, HevcProfileTierLevel* profile) {
  profile->profileSpace = reader->ReadBits(2);
  profile->tier = reader->ReadBit();
  profile->profileIdc = reader->ReadBits(5);
  profile->compatibilityFlags = reader->ReadBits(32);
  profile->progressiveSource = reader->ReadBit();
  profile->interlacedSource = reader->ReadBit();
  profile->nonPackedConstraint = reader->ReadBit();
  profile->frameOnlyConstraint = reader->ReadBit();
  reader->SkipBits(44);  // further constraints
}

HevcHrdCommonInfo ParseHrdCommonInfo(BitReader* reader) {
  HevcHrdCommonInfo common;
  common.nalParameters = reader->ReadBit();
  common.vclParameters = reader->ReadBit();
  // With neither kind the common part ends here, but the sub-layers still follow.
  if (!common.nalParameters && !common.vclParameters) return common;
  common.subPictureParameters = reader->ReadBit();
  if (common.subPictureParameters) reader->SkipBits(8 + 5 + 1 + 5);  // tick divisor, delay lengths
  reader->SkipBits(4 + 4);                                           // bit rate and size scales
  if (common.subPictureParameters) reader->SkipBits(4);              // cpb_size_du_scale
  reader->SkipBits(5 + 5 + 5);                                       // delay lengths
  return common;
}

void ParseSubLayerHrd(BitReader* reader, uint32_t cpbCount, bool subPictureParameters) {
  for (uint32_t i = 0; i < cpbCount; ++i) {
    SkipCodes(reader, subPictureParameters ? 4 : 2);  // bit rates and sizes
    reader->SkipBits(1);                              // cbr_flag
  }
}

// The distances in picture order from a picture to those that it keeps for reference: first the
// earlier ones, then the later ones, each starting with the nearest.
class RefPicSet {
 public:
  std::span<const int64_t> Deltas() const { return {m_deltas.data(), m_count}; }

  // False when the set is full.
  bool Add(int64_t delta) {
    if (m_count == kMaxDeltaPocs) return false;
    size_t place = m_count++;
    // Moves the entries that rank behind the new one up a place: adding -2 to -1, -3, 2 gives -1,
    // -2, -3, 2. Equal values are not merged, so both count.
    for (; place > 0 && Rank(delta) < Rank(m_deltas[place - 1]); --place) {
      m_deltas[place] = m_deltas[place - 1];
    }
    m_deltas[place] = delta;
    return true;
  }

 private:
  // false sorts before true, which puts the earlier pictures first.
  static std::pair<bool, int64_t> Rank(int64_t delta) { return {delta > 0, std::abs(delta)}; }

  std::array<int64_t, kMaxDeltaPocs> m_deltas{};
  size_t m_count = 0;
};

// A set that is coded as a selection from the one before it, and from that set's own picture. The
// values matter because one that comes to 0 drops out, and the count decides the next set's length.
std::optional<RefPicSet> DeriveInterRefPicSet(BitReader* reader, const RefPicSet& reference) {
  const int64_t sign = reader->ReadBit() ? -1 : 1;
  const int64_t shift = sign * (reader->ReadUE() + int64_t{1});
  const std::span<const int64_t> deltas = reference.Deltas();
  RefPicSet set;
  // Goes one step beyond the entries, for the reference set's own picture, whose distance is the
  // shift alone. With -1, -2, 1 and a shift of -1 the candidates are -2, -3, 0 and -1; if all are
  // kept, 0 drops out and the set is -1, -2, -3.
  for (size_t i = 0; i <= deltas.size(); ++i) {
    const int64_t delta = shift + (i < deltas.size() ? deltas[i] : 0);
    const bool usedByCurrentPicture = reader->ReadBit();
    // The second flag is only in the stream when the first is 0. A distance of 0 has its flags as
    // well, so they are read before it is dropped.
    const bool kept = usedByCurrentPicture || reader->ReadBit();
    if (kept && delta != 0 && !set.Add(delta)) return std::nullopt;
  }
  return set;
}

std::optional<RefPicSet> ParseShortTermRefPicSet(BitReader* reader, const RefPicSet* previous) {
  // The first set has nothing to refer to and so no flag for it.
  if (previous && reader->ReadBit()) return DeriveInterRefPicSet(reader, *previous);

  // The braces evaluate from left to right, so both counts are read, that of the earlier pictures
  // first, before any distance.
  const struct {
    int64_t sign;
    uint32_t count;
  } directions[] = {{-1, reader->ReadUE()}, {1, reader->ReadUE()}};
  RefPicSet set;
  for (const auto& [sign, count] : directions) {
    int64_t distance = 0;
    for (uint32_t i = 0; i < count; ++i) {
      // Each code is the gap to the picture before, less one: codes 0 and 1 in the first direction
      // give -1 and -3.
      distance += reader->ReadUE() + int64_t{1};
      reader->SkipBits(1);  // used_by_curr_pic_flag
      // Ends the loop at the 17th entry, whatever count the stream gave.
      if (!set.Add(sign * distance)) return std::nullopt;
    }
  }
  return set;
}

}  // namespace

void SkipCodes(BitReader* reader, uint64_t count) {
  // The count can come straight from the stream, so the loop also ends when the reader fails.
  for (; count > 0 && reader->Ok(); --count) reader->ReadUE();
}

void ParseProfileTierLevel(BitReader* reader, HevcProfileTierLevel* general,
                           uint32_t maxSubLayersMinus1) {
  ParseGeneralProfileFlags(reader, general);
  general->levelIdc = reader->ReadBits(8);
  if (maxSubLayersMinus1 == 0) return;

  uint32_t subLayerBits = 0;
  // Eight pairs of flags are there whatever the number of sub-layers; those beyond it are padding.
  // The data comes only behind all the flags, so its length is summed first: two sub-layers with
  // both parts take 2 * 96 = 192 bits.
  for (uint32_t i = 0; i < kMaxSubLayers; ++i) {
    const bool hasProfile = reader->ReadBit();
    const bool hasLevel = reader->ReadBit();
    if (i < maxSubLayersMinus1) subLayerBits += (hasProfile ? 88 : 0) + (hasLevel ? 8 : 0);
  }
  reader->SkipBits(subLayerBits);
}

void ParseTiming(BitReader* reader, HevcTiming* timing) {
  timing->present = reader->ReadBit();
  if (!timing->present) return;
  timing->numUnitsInTick = reader->ReadBits(32);
  timing->timeScale = reader->ReadBits(32);
  if (reader->ReadBit()) SkipCodes(reader, 1);  // num_ticks_poc_diff_one_minus1
}

bool ParseHrdParameters(BitReader* reader, HevcHrdCommonInfo* common, bool hasCommonInfo,
                        uint32_t maxSubLayersMinus1) {
  if (hasCommonInfo) *common = ParseHrdCommonInfo(reader);
  for (uint32_t i = 0; i <= maxSubLayersMinus1; ++i) {
    const bool fixedRateInGeneral = reader->ReadBit();
    // A rate that is fixed in general is fixed here too, and the second flag is left out.
    const bool fixedRate = fixedRateInGeneral || reader->ReadBit();
    if (fixedRate) SkipCodes(reader, 1);  // elemental_duration_in_tc_minus1
    const bool lowDelay = !fixedRate && reader->ReadBit();
    // Low delay leaves out the count, and there is then one buffer.
    const uint32_t cpbCountMinus1 = lowDelay ? 0 : reader->ReadUE();
    if (cpbCountMinus1 >= kMaxCpbCount) return false;
    for (const bool present : {common->nalParameters, common->vclParameters}) {
      if (present) ParseSubLayerHrd(reader, cpbCountMinus1 + 1, common->subPictureParameters);
    }
  }
  return true;
}

bool ParseVUI(BitReader* reader, HevcVui* vui, uint32_t maxSubLayersMinus1) {
  if (reader->ReadBit()) vui->aspectRatioIdc = reader->ReadBits(8);
  if (vui->aspectRatioIdc == HevcVui::kExtendedSar) {
    vui->sarWidth = reader->ReadBits(16);
    vui->sarHeight = reader->ReadBits(16);
  }
  if (reader->ReadBit()) reader->SkipBits(1);  // overscan
  if (reader->ReadBit()) {
    reader->SkipBits(3 + 1);                         // video format, range
    if (reader->ReadBit()) reader->SkipBits(3 * 8);  // colour description
  }
  if (reader->ReadBit()) SkipCodes(reader, 2);  // chroma location
  reader->SkipBits(3);                          // neutral chroma, field flags
  if (reader->ReadBit()) SkipCodes(reader, 4);  // default display window

  ParseTiming(reader, &vui->timing);
  if (vui->timing.present && reader->ReadBit()) {
    HevcHrdCommonInfo common;
    if (!ParseHrdParameters(reader, &common, true, maxSubLayersMinus1)) return false;
  }
  if (reader->ReadBit()) {  // bitstream_restriction_flag
    reader->SkipBits(3);
    vui->minSpatialSegmentationIdc = reader->ReadUE();
    SkipCodes(reader, 4);  // limits of sizes and of motion vectors
  }
  return true;
}

void ParseScalingListData(BitReader* reader) {
  // For blocks of 4, 8, 16 and 32; the lists of the last two begin with a DC value.
  constexpr struct {
    int lists;
    uint32_t codes;
  } kSizes[] = {{6, 16}, {6, 64}, {6, 1 + 64}, {2, 1 + 64}};
  for (const auto& [lists, codes] : kSizes) {
    for (int i = 0; i < lists; ++i) {
      const bool spelledOut = reader->ReadBit();
      // A list that is not spelled out takes one code, which refers to another list or to the
      // default.
      SkipCodes(reader, spelledOut ? codes : 1);
    }
  }
}

bool ParseShortTermRefPicSets(BitReader* reader) {
  const uint32_t count = reader->ReadUE();
  if (count > kMaxShortTermRefPicSets) return false;
  RefPicSet previous;
  for (uint32_t i = 0; i < count; ++i) {
    const auto set = ParseShortTermRefPicSet(reader, i > 0 ? &previous : nullptr);
    if (!set) return false;
    previous = *set;
  }
  return true;
}

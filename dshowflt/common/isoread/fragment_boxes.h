// What the boxes of a fragmented file say: 'trex', 'tfhd', 'trun' and 'tfra'.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <vector>

#include "common/isoread/box.h"

// What a run's samples are where it does not say otherwise.
struct FragmentDefaults {
  uint32_t descriptionIndex = 0;
  uint32_t duration = 0;
  uint32_t size = 0;
  uint32_t flags = 0;
};
using FragmentDefaultsByTrack = std::map<uint32_t, FragmentDefaults>;

HRESULT ReadTrex(SourceCursor payload, FragmentDefaultsByTrack* defaults);

struct TrackFragmentHeader {
  uint32_t trackId = 0;
  FragmentDefaults defaults;
  // None when the data follows that of the track fragment before.
  std::optional<uint64_t> baseDataOffset;
};

HRESULT ReadTfhd(SourceCursor payload, const FragmentDefaultsByTrack& defaults, uint64_t moofStart,
                 TrackFragmentHeader* header);

// A run of samples that lie back to back.
class TrackRun {
 public:
  struct Sample {
    uint32_t duration;
    uint32_t size;
    uint32_t flags;
    int64_t compositionOffset;

    bool IsSync() const;
  };

  explicit TrackRun(const FragmentDefaults& defaults) : m_defaults(defaults) {}

  // A sample count that a source of this length cannot hold is VFW_E_INVALID_FILE_FORMAT.
  HRESULT Read(SourceCursor payload, uint64_t sourceLength);

  // From the base data offset; none when the run follows the one before.
  std::optional<int32_t> DataOffset() const { return m_dataOffset; }
  uint32_t DescriptionIndex() const { return m_defaults.descriptionIndex; }
  uint32_t SampleCount() const { return m_sampleCount; }
  Sample GetSample(uint32_t index) const;
  uint64_t TotalSize() const;

 private:
  size_t RowSize() const;

  FragmentDefaults m_defaults;
  uint32_t m_flags = 0;
  uint32_t m_sampleCount = 0;
  std::optional<int32_t> m_dataOffset;
  uint32_t m_firstSampleFlags = 0;
  std::vector<uint8_t> m_rows;
};

// A sample that reading may start at. The numbers count from 1.
struct FragmentIndexEntry {
  int64_t time = 0;  // when the sample is presented, in media units
  uint64_t moofOffset = 0;
  uint32_t trafNumber = 0;
  uint32_t trunNumber = 0;
  uint32_t sampleNumber = 0;
};

HRESULT ReadTfra(SourceCursor payload, uint32_t* trackId, std::vector<FragmentIndexEntry>* index);

// The last entry at or before a time, or else the first.
size_t FindIndexEntry(std::span<const FragmentIndexEntry> index, int64_t time);

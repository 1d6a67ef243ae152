/*
 * Decodes the boxes of movie fragments into per-track defaults, sample runs and seek entries.
 * ReadTrex fills a table by track, and ReadTfhd starts from the track's entry there and lets the
 * header's own fields override it. Those merged defaults are what a TrackRun falls back on for
 * fields its rows leave out. A TrackRun keeps its rows as raw bytes and decodes a sample when
 * asked, so its flags must stay as they were when the rows were read.
 */
#include "common/isoread/fragment_boxes.h"

#include <bit>

#include "common/saturating.h"

namespace {

// The flags of 'tfhd'.
constexpr uint32_t kHasBaseDataOffset = 0x000001;
constexpr uint32_t kHasDescriptionIndex = 0x000002;
constexpr uint32_t kHasDefaultDuration = 0x000008;
constexpr uint32_t kHasDefaultSize = 0x000010;
constexpr uint32_t kHasDefaultFlags = 0x000020;
constexpr uint32_t kDurationIsEmpty = 0x010000;
constexpr uint32_t kDefaultBaseIsMoof = 0x020000;

// The flags of 'trun'.
constexpr uint32_t kHasDataOffset = 0x001;
constexpr uint32_t kHasFirstSampleFlags = 0x004;
constexpr uint32_t kHasDurations = 0x100;
constexpr uint32_t kHasSizes = 0x200;
constexpr uint32_t kHasFlags = 0x400;
constexpr uint32_t kHasCompositionOffsets = 0x800;

// The flags of a sample.
constexpr uint32_t kIsNonSync = 0x0010000;
constexpr uint32_t kDependencyMask = 0x3000000;
constexpr uint32_t kDependsOnOthers = 0x1000000;

}  // namespace

HRESULT ReadTrex(SourceCursor payload, FragmentDefaultsByTrack* defaults) {
  FullBox::Open(&payload);
  const uint32_t trackId = payload.ReadU32();
  // The braces guarantee that the four reads happen from left to right, which the arguments of a
  // function call would not.
  const FragmentDefaults values{payload.ReadU32(), payload.ReadU32(), payload.ReadU32(),
                                payload.ReadU32()};
  RETURN_UNLESS_OK(payload.Result());
  return CatchOutOfMemory([&] { (*defaults)[trackId] = values; });
}

HRESULT ReadTfhd(SourceCursor payload, const FragmentDefaultsByTrack& defaults, uint64_t moofStart,
                 TrackFragmentHeader* header) {
  const uint32_t flags = FullBox::Open(&payload).Flags();
  *header = {};
  header->trackId = payload.ReadU32();
  FragmentDefaults& values = header->defaults;
  if (const auto found = defaults.find(header->trackId); found != defaults.end()) {
    values = found->second;
  }
  // The explicit offset is read after this, so it wins when both flags are set.
  if (flags & kDefaultBaseIsMoof) header->baseDataOffset = moofStart;
  if (flags & kHasBaseDataOffset) header->baseDataOffset = payload.ReadU64();
  if (flags & kHasDescriptionIndex) values.descriptionIndex = payload.ReadU32();
  if (flags & kHasDefaultDuration) values.duration = payload.ReadU32();
  if (flags & kHasDefaultSize) values.size = payload.ReadU32();
  if (flags & kHasDefaultFlags) values.flags = payload.ReadU32();
  // Comes last so that it overrides a duration taken from 'trex' or from this header.
  if (flags & kDurationIsEmpty) values.duration = 0;
  return payload.Result();
}

bool TrackRun::Sample::IsSync() const {
  // A clear non-sync bit is not enough: flags of 0x1000000 say that the sample depends on others,
  // so it is no sync sample, while 0x2000000 passes.
  return !(flags & kIsNonSync) && (flags & kDependencyMask) != kDependsOnOthers;
}

HRESULT TrackRun::Read(SourceCursor payload, uint64_t sourceLength) {
  m_flags = FullBox::Open(&payload).Flags();
  m_sampleCount = payload.ReadU32();
  if (m_flags & kHasDataOffset) m_dataOffset = static_cast<int32_t>(payload.ReadU32());
  m_firstSampleFlags = m_flags & kHasFirstSampleFlags ? payload.ReadU32() : m_defaults.flags;
  RETURN_UNLESS_OK(payload.Result());

  // The fewest bytes of the source that one sample accounts for: its row, plus its data when all
  // samples share the default size. With rows of 4 bytes and a default size of 100, a source of
  // 10400 bytes allows 100 samples. The floor of 1 below avoids dividing by zero when a sample
  // takes no bytes, and still bounds the count by the source's length.
  const uint64_t leastPerSample = RowSize() + (m_flags & kHasSizes ? 0 : uint64_t{m_defaults.size});
  if (m_sampleCount > sourceLength / std::max<uint64_t>(leastPerSample, 1)) {
    return VFW_E_INVALID_FILE_FORMAT;
  }
  return payload.ReadArray(uint64_t{m_sampleCount} * RowSize(), &m_rows);
}

TrackRun::Sample TrackRun::GetSample(uint32_t index) const {
  // The index must be below SampleCount(). Fields lie in the row in the order of the reads below,
  // so these must not be rearranged.
  ByteCursor row(ByteView(m_rows).subspan(index * RowSize()));
  Sample sample{m_defaults.duration, m_defaults.size,
                index == 0 ? m_firstSampleFlags : m_defaults.flags, 0};
  if (m_flags & kHasDurations) sample.duration = row.ReadU32();
  if (m_flags & kHasSizes) sample.size = row.ReadU32();
  // Flags in the rows also replace the special flags of the first sample.
  if (m_flags & kHasFlags) sample.flags = row.ReadU32();
  if (m_flags & kHasCompositionOffsets) {
    // Signed in every version, as composition_offsets.h says.
    sample.compositionOffset = static_cast<int32_t>(row.ReadU32());
  }
  return sample;
}

uint64_t TrackRun::TotalSize() const {
  // Widened before multiplying, as the product of two 32-bit numbers may need 64 bits.
  if (!(m_flags & kHasSizes)) return uint64_t{m_sampleCount} * m_defaults.size;
  uint64_t total = 0;
  for (uint32_t i = 0; i < m_sampleCount; ++i) total += GetSample(i).size;
  return total;
}

size_t TrackRun::RowSize() const {
  // Each field present takes four bytes: flags of 0x301 give 8, since the mask drops the data
  // offset's bit.
  return 4 *
         std::popcount(m_flags & (kHasDurations | kHasSizes | kHasFlags | kHasCompositionOffsets));
}

HRESULT ReadTfra(SourceCursor payload, uint32_t* trackId, std::vector<FragmentIndexEntry>* index) {
  const size_t timeSize = FullBox::Open(&payload).TimeSize();
  *trackId = payload.ReadU32();
  const uint32_t sizes = payload.ReadU32();
  // Each width is stored in two bits as one less than its bytes. A value of 0x12 gives 2, 1 and 3
  // bytes, so a row with 8-byte times takes 22.
  const size_t trafSize = (sizes >> 4 & 3) + 1;
  const size_t trunSize = (sizes >> 2 & 3) + 1;
  const size_t sampleSize = (sizes & 3) + 1;
  const uint64_t count = payload.ReadU32();
  std::vector<uint8_t> rows;
  RETURN_UNLESS_OK(
      payload.ReadArray(count * (2 * timeSize + trafSize + trunSize + sampleSize), &rows));

  // The index is sized only after the rows have been read successfully.
  RETURN_IF_FAILED(CatchOutOfMemory([&] { index->resize(static_cast<size_t>(count)); }));
  ByteCursor cursor(rows);
  for (FragmentIndexEntry& entry : *index) {
    entry.time = ClampToI64(cursor.ReadUInt(timeSize));
    entry.moofOffset = cursor.ReadUInt(timeSize);
    entry.trafNumber = static_cast<uint32_t>(cursor.ReadUInt(trafSize));
    entry.trunNumber = static_cast<uint32_t>(cursor.ReadUInt(trunSize));
    entry.sampleNumber = static_cast<uint32_t>(cursor.ReadUInt(sampleSize));
  }
  return S_OK;
}

// Needs entries in ascending order of time. For times 0, 100, 100 and 200, a search for 150 gives
// 2, the later of the equal entries. An empty index also gives 0, so callers must check for that
// before using the result.
size_t FindIndexEntry(std::span<const FragmentIndexEntry> index, int64_t time) {
  const auto later = std::ranges::upper_bound(index, time, {}, &FragmentIndexEntry::time);
  return later == index.begin() ? 0 : later - index.begin() - 1;
}

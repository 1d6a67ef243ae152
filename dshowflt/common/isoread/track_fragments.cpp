// Growing a track's sample table from movie fragments. Each run becomes one chunk.

#include <numeric>

#include "common/fourcc.h"
#include "common/isoread/media_time.h"
#include "common/isoread/track.h"

namespace {

// Up to this far behind the table, reading on is better than seeking.
constexpr REFERENCE_TIME kReadAheadLimit = 5 * kReferenceTimescale;

void CountDown(uint32_t* count) {
  if (*count > 0) --*count;
}

}  // namespace

void trakBox::StartFragments(SourceCursor scan, const FragmentDefaultsByTrack* defaults,
                             SampleAllowance* allowance) {
  CAutoLock lock(&m_lock);
  m_scan = scan;
  m_sourceLength = scan.Position() + scan.Remaining();
  m_fragmentDefaults = defaults;
  m_sampleAllowance = allowance;
  if (const auto own = defaults->find(m_trackId); own != defaults->end()) {
    m_fixedSampleDuration = ToReferenceTime(own->second.duration);
  }
}

void trakBox::SetFragmentIndex(std::vector<FragmentIndexEntry> index) {
  CAutoLock lock(&m_lock);
  m_fragmentIndex = std::move(index);
}

void trakBox::SetFixedSampleDuration(REFERENCE_TIME duration) {
  CAutoLock lock(&m_lock);
  m_fixedSampleDuration = duration;
}

void trakBox::DropTableAtNextRun() {
  CAutoLock lock(&m_lock);
  m_dropTable = true;
}

HRESULT trakBox::ReadNextFragment() {
  CAutoLock lock(&m_lock);
  RETURN_UNLESS_OK(m_scan.Result());
  return m_scan.Fail(ScanToNextMediaData());
}

HRESULT trakBox::ReadFragmentsUntilSample(int64_t sample) {
  CAutoLock lock(&m_lock);
  while (IsFragmented() && SampleCount() <= sample) RETURN_UNLESS_OK(ReadNextFragment());
  return S_OK;
}

HRESULT trakBox::ReadFragmentsUntilTime(int64_t mediaTime) {
  CAutoLock lock(&m_lock);
  while (IsFragmented() && TableEndTime() <= mediaTime) RETURN_UNLESS_OK(ReadNextFragment());
  return S_OK;
}

HRESULT trakBox::SeekFragment(int64_t mediaTime) {
  CAutoLock lock(&m_lock);
  if (!IsFragmented() || m_fragmentIndex.empty()) return S_OK;
  const int64_t reach = SaturatingAdd(TableEndTime(), ToMediaUnits(kReadAheadLimit));
  if (m_table && mediaTime >= m_tableStartTime && mediaTime < reach) return S_OK;

  for (size_t entry = FindIndexEntry(m_fragmentIndex, mediaTime);; --entry) {
    m_seekTarget = m_fragmentIndex[entry];
    m_table.reset();
    m_tableStartTime = m_seekTarget.time;
    m_timedByIndex = true;
    m_scan = SourceCursor(m_source, 0, static_cast<int64_t>(m_sourceLength));
    m_scan.Fail(m_scan.Take(m_seekTarget.moofOffset).Result());
    const HRESULT hr = ReadNextFragment();
    // The fragment's own decoding time may show that the time sought lies in the one before.
    if (hr != S_OK || mediaTime >= m_tableStartTime || entry == 0) return hr;
  }
}

int64_t trakBox::TableEndTime() { return SaturatingAdd(m_tableStartTime, TotalDuration()); }

HRESULT trakBox::ScanToNextMediaData() {
  constexpr uint64_t kHeaderSize = 8;
  if (m_scan.Remaining() < kHeaderSize) return S_FALSE;
  Box box;
  do {
    const int64_t start = m_scan.Position();
    RETURN_UNLESS_OK(box.ReadHeader(&m_scan));
    const SourceCursor payload = m_scan.Take(box.PayloadSize());
    if (box.Type() == FourCC("moof")) RETURN_UNLESS_OK(ReadMoof(payload, start));
  } while (box.Type() != FourCC("mdat") && m_scan.Remaining() >= kHeaderSize);
  return S_OK;
}

HRESULT trakBox::ReadMoof(SourceCursor payload, uint64_t start) {
  MoofData data{start, start};
  const HRESULT hr = ForEachChildInSource(payload, [&](uint32_t type, SourceCursor child) {
    if (type != FourCC("traf")) return S_OK;
    CountDown(&m_seekTarget.trafNumber);
    return ReadTraf(child, &data);
  });
  m_seekTarget = {};
  m_timedByIndex = false;
  return hr;
}

// The runs of other tracks are measured too, for this track's data may follow theirs.
HRESULT trakBox::ReadTraf(SourceCursor payload, MoofData* data) {
  std::optional<TrackFragmentHeader> header;
  const HRESULT hr = ForEachChildInSource(payload, [&](uint32_t type, SourceCursor child) {
    if (type == FourCC("trun")) {
      return header ? ReadTrun(child, *header, data) : VFW_E_INVALID_FILE_FORMAT;
    }
    if (type == FourCC("tfdt") && header && header->trackId == m_trackId) return ReadTfdt(child);
    if (type != FourCC("tfhd")) return S_OK;
    RETURN_UNLESS_OK(ReadTfhd(child, *m_fragmentDefaults, data->start, &header.emplace()));
    if (!header->baseDataOffset) header->baseDataOffset = data->end;
    data->end = header->baseDataOffset;
    return S_OK;
  });
  const bool isForeign = header && header->trackId != 0 && header->trackId != m_trackId;
  if (!isForeign || (hr != VFW_E_INVALID_FILE_FORMAT && hr != STG_E_INVALIDHEADER)) return hr;
  data->end.reset();
  return S_OK;
}

// A fragment may start later than the samples before it end. The last of them then covers the gap,
// or all that follows would run ahead of the other tracks.
HRESULT trakBox::ReadTfdt(SourceCursor payload) {
  const int64_t decodeTime = ClampToI64(payload.ReadUInt(FullBox::Open(&payload).TimeSize()));
  RETURN_UNLESS_OK(payload.Result());
  if (!m_table) m_table.emplace();
  // The track's first samples start at their fragment's decoding time, read in order as after a
  // seek. That time is surer than the index's time of a seek's target, which is that of its
  // presentation and which writers count from different origins.
  if (SampleCount() == 0) {
    m_tableStartTime = decodeTime;
    m_table->firstDecodeTime = decodeTime;
    m_timedByIndex = false;
  }
  const int64_t impliedFirst = decodeTime - TotalDuration();
  if (!m_table->firstDecodeTime) m_table->firstDecodeTime = impliedFirst;
  const int64_t gap = SaturatingSubtract(impliedFirst, *m_table->firstDecodeTime);
  return CatchOutOfMemory([&] { m_table->times.LengthenLast(gap); });
}

HRESULT trakBox::ReadTrun(SourceCursor payload, const TrackFragmentHeader& header, MoofData* data) {
  if (!header.baseDataOffset || !data->end) return VFW_E_INVALID_FILE_FORMAT;
  TrackRun run(header.defaults);
  RETURN_UNLESS_OK(run.Read(payload, m_sourceLength));
  const std::optional<int64_t> dataOffset = run.DataOffset();
  const uint64_t offset = dataOffset ? *header.baseDataOffset + *dataOffset : *data->end;
  data->end = offset + run.TotalSize();
  if (header.trackId != m_trackId) return S_OK;
  return CatchOutOfMemory([&] { return AppendRun(run, offset); });
}

HRESULT trakBox::PrepareTableForRuns() {
  if (std::exchange(m_dropTable, false)) {
    m_tableStartTime = TableEndTime();
    m_table.reset();
  }
  if (!m_table) m_table.emplace();
  if (m_table->holdsRuns) return S_OK;

  // What 'stbl' says of all its samples at once must be spelled out before others join them.
  const uint32_t count = SampleCount();
  SampleLayout& layout = m_table->layout;
  if (!m_table->spelledOut.Take(m_sampleAllowance, count)) return VFW_E_INVALID_FILE_FORMAT;
  if (layout.ConstantSize() != 0) layout.SetSizes(0, std::vector(count, layout.ConstantSize()));
  if (layout.Sizes().size() != count) return VFW_E_INVALID_FILE_FORMAT;
  m_table->offsets.FitTo(count);
  if (m_table->AllSync()) {
    m_table->syncSamples.resize(count);
    std::iota(m_table->syncSamples.begin(), m_table->syncSamples.end(), uint32_t{1});
    m_table->listsSyncSamples = true;
  }
  m_table->holdsRuns = true;
  return S_OK;
}

HRESULT trakBox::AppendRun(const TrackRun& run, uint64_t offset) {
  RETURN_IF_FAILED(PrepareTableForRuns());
  const uint32_t count = run.SampleCount();
  const uint32_t countBefore = SampleCount();
  if (uint64_t{countBefore} + count > UINT32_MAX ||
      !m_table->spelledOut.Take(m_sampleAllowance, count)) {
    return VFW_E_INVALID_FILE_FORMAT;
  }
  bool holdsTarget = false;
  const uint32_t beforeTarget = CountSamplesBeforeSeekTarget(count, &holdsTarget);
  if (count == 0) return S_OK;
  const bool isTarget = holdsTarget && beforeTarget < count;
  // The index times the target as it is presented, while the table counts decoding time.
  if (isTarget && m_timedByIndex) {
    m_tableStartTime =
        SaturatingSubtract(m_tableStartTime, run.GetSample(beforeTarget).compositionOffset);
  }

  for (uint32_t i = 0; i < count; ++i) {
    const TrackRun::Sample sample = run.GetSample(i);
    m_table->layout.AppendSize(sample.size);
    m_table->times.Append(sample.duration);
    m_table->offsets.Append(sample.compositionOffset);
    // The table began with the time of the seek's target, which these samples precede.
    if (i < beforeTarget && m_timedByIndex) {
      m_tableStartTime = SaturatingSubtract(m_tableStartTime, sample.duration);
    }
  }
  // Only sync samples are indexed.
  if (run.GetSample(0).IsSync() || (isTarget && beforeTarget == 0)) {
    m_table->syncSamples.push_back(countBefore + 1);
  }
  if (isTarget && beforeTarget > 0) m_table->syncSamples.push_back(countBefore + beforeTarget + 1);
  m_table->layout.AppendChunk(offset, count, run.DescriptionIndex());
  return S_OK;
}

uint32_t trakBox::CountSamplesBeforeSeekTarget(uint32_t runLength, bool* holdsTarget) {
  *holdsTarget = false;
  if (m_seekTarget.trafNumber > 0) return runLength;
  CountDown(&m_seekTarget.trunNumber);
  if (m_seekTarget.trunNumber > 0) return runLength;
  *holdsTarget = m_seekTarget.sampleNumber > 0;
  CountDown(&m_seekTarget.sampleNumber);
  return std::exchange(m_seekTarget.sampleNumber, 0);
}

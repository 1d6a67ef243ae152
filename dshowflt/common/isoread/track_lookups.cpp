// The questions that a demultiplexer asks of a track's sample table.

#include <numeric>

#include "common/isoread/media_time.h"
#include "common/isoread/track.h"

namespace {

// The start and the length are converted apart, and the stop is their sum, so spans of equal
// length stay equal wherever they start. With a factor of 10/3 rounded to nearest, 1 to 2 becomes
// 3 to 6, while converting the stop by itself would give 7.
template <class Convert>
void ConvertStartAndDuration(int64_t* start, int64_t* stop, Convert convert) {
  // The length must be taken before the next line overwrites the start.
  const int64_t duration = convert(SaturatingSubtract(*stop, *start));
  *start = convert(*start);
  *stop = SaturatingAdd(*start, duration);
}

}  // namespace

int64_t trakBox::ToMediaUnits(REFERENCE_TIME time) const {
  // Only the scale changes here. The table's own start time is left to the callers that look into
  // the table.
  return Rescale(time, m_timescale, kReferenceTimescale, (kReferenceTimescale - 1) / 2);
}

void trakBox::ToMediaUnits(int64_t* start, int64_t* stop) const {
  ConvertStartAndDuration(start, stop, [this](int64_t time) { return ToMediaUnits(time); });
}

REFERENCE_TIME trakBox::ToReferenceTime(int64_t mediaTime) const {
  // Widening before the subtraction keeps the rounding term signed: a timescale of 0 gives -1 / 2,
  // which is 0.
  return Rescale(mediaTime, kReferenceTimescale, m_timescale, (int64_t{m_timescale} - 1) / 2);
}

void trakBox::ToReferenceTime(int64_t* start, int64_t* stop) const {
  ConvertStartAndDuration(start, stop, [this](int64_t time) { return ToReferenceTime(time); });
}

// The table counts time and samples from its own beginning, which after a fragment seek lies well
// into the track. With a table start of 9000, time 9300 is looked up as 300, and the number found
// is relative to the table.
HRESULT trakBox::TimeToSampleNumber(int64_t mediaTime, int64_t* sample) {
  CAutoLock lock(&m_lock);
  if (!m_table) return E_UNEXPECTED;
  return m_table->times.FindSample(SaturatingSubtract(mediaTime, m_tableStartTime), sample);
}

// The inverse of TimeToSampleNumber: the table's start is added back to both ends. When the lookup
// fails, neither is shifted.
HRESULT trakBox::SampleMediaTimes(int64_t sample, uint32_t count, int64_t* start, int64_t* end) {
  CAutoLock lock(&m_lock);
  if (!m_table) return E_UNEXPECTED;
  RETURN_IF_FAILED(m_table->times.FindTimes(sample, count, start, end));
  *start = SaturatingAdd(*start, m_tableStartTime);
  *end = SaturatingAdd(*end, m_tableStartTime);
  return S_OK;
}

// The results go through locals, so the caller's values stay untouched on failure.
HRESULT trakBox::TableSampleTimes(int64_t sample, REFERENCE_TIME* start, REFERENCE_TIME* stop) {
  int64_t first = 0;
  int64_t last = 0;
  RETURN_IF_FAILED(SampleMediaTimes(sample, 1, &first, &last));
  ToReferenceTime(&first, &last);
  *start = first;
  *stop = last;
  return S_OK;
}

int64_t trakBox::CompositionOffset(int64_t sample) {
  CAutoLock lock(&m_lock);
  return m_table ? m_table->offsets.Find(sample) : 0;
}

// Within a run of equal offsets, the first sample is presented first.
HRESULT trakBox::EarliestPresentationTime(int64_t* mediaTime) {
  // The lock is held for the whole walk, so that the count, the offsets and the times belong to
  // one table. The methods called below take it again, which the same thread may do.
  CAutoLock lock(&m_lock);
  const int64_t count = SampleCount();
  // Without this an empty table would report INT64_MAX as its earliest time.
  if (count == 0) return E_UNEXPECTED;
  int64_t earliest = INT64_MAX;
  int64_t first = 0;
  // Takes the sample at `first`. With three samples of 100 units and offset runs of one at 200 and
  // two at 0, it sees 0 + 200 and then 100 + 0, so the earliest is 100.
  const auto consider = [&](int64_t offset) {
    int64_t start = 0;
    int64_t end = 0;
    RETURN_IF_FAILED(SampleMediaTimes(first, 1, &start, &end));
    earliest = std::min(earliest, SaturatingAdd(start, offset));
    return S_OK;
  };
  for (const CompositionOffsets::Run& run : m_table->offsets.Runs()) {
    // The runs may name more samples than the table holds.
    if (first >= count) break;
    if (run.count > 0) RETURN_IF_FAILED(consider(run.offset));
    first += run.count;
  }
  // Samples beyond the last run have no offset, and the first of them stands for the rest.
  if (first < count) RETURN_IF_FAILED(consider(0));
  *mediaTime = earliest;
  return S_OK;
}

// For a fragmented track the table may hold only a part of the samples, so the number comes from
// the fixed duration instead, counted from time 0. At 333333 per sample, time 1000000 falls in
// sample 3. With no duration known, the answer is sample 0.
HRESULT trakBox::SampleAtTime(REFERENCE_TIME time, int64_t* sample) {
  CAutoLock lock(&m_lock);
  if (!IsFragmented()) return TimeToSampleNumber(ToMediaUnits(time), sample);
  *sample = m_fixedSampleDuration > 0 ? time / m_fixedSampleDuration : 0;
  return S_OK;
}

// Mirrors SampleAtTime, and both must choose by the same test: at 333333 per sample, sample 3 runs
// from 999999 to 1333332.
HRESULT trakBox::SampleTimes(int64_t sample, REFERENCE_TIME* start, REFERENCE_TIME* stop) {
  CAutoLock lock(&m_lock);
  if (!IsFragmented()) return TableSampleTimes(sample, start, stop);
  *start = SaturatingMultiply(sample, m_fixedSampleDuration);
  *stop = SaturatingAdd(*start, m_fixedSampleDuration);
  return S_OK;
}

HRESULT trakBox::SampleToChunk(int64_t sample, ChunkPlace* place) {
  CAutoLock lock(&m_lock);
  return m_table ? m_table->layout.FindChunk(sample, place) : E_UNEXPECTED;
}

HRESULT trakBox::SamplePosition(int64_t sample, SamplePlace* place) {
  CAutoLock lock(&m_lock);
  if (!m_table) return E_UNEXPECTED;
  // MaxSampleSize tests the same flag, so that the places found here and the largest size given
  // there are counted alike.
  return m_table->layout.FindPlace(sample, m_pcmFlags & kPcmReadByChunk, place);
}

HRESULT trakBox::GetSampleInfo(int64_t sample, SampleInfo* info) {
  CAutoLock lock(&m_lock);
  // The place comes first because its count says how many samples the times must span.
  RETURN_UNLESS_OK(SamplePosition(sample, info));
  return SampleMediaTimes(sample, info->count, &info->start, &info->end);
}

// On entry `bytes` is the room available, and on return it is cut to what the sample fills: 4096
// bytes become 1500 for a sample of that size, while a larger sample is read only in part.
HRESULT trakBox::ReadFirstSample(MutableByteView* bytes) {
  if (!m_source) return E_POINTER;
  CAutoLock lock(&m_lock);
  SampleInfo info;
  RETURN_UNLESS_OK(GetSampleInfo(0, &info));
  *bytes = bytes->first(static_cast<size_t>(std::min<uint64_t>(bytes->size(), info.size)));
  return SourceCursor(m_source, static_cast<int64_t>(info.offset), std::ssize(*bytes)).Read(*bytes);
}

HRESULT trakBox::AppendSample(int64_t sample, CBuffer* buffer) {
  if (!m_source) return E_POINTER;
  CAutoLock lock(&m_lock);
  SamplePlace place;
  RETURN_UNLESS_OK(SamplePosition(sample, &place));
  SourceCursor source = WholeSource(m_source);
  source.Take(place.offset);
  SourceCursor bytes = source.Take(place.size);
  // The range is checked against the source before any memory is reserved for it.
  RETURN_UNLESS_OK(bytes.Result());
  if (place.size > INT32_MAX) return E_OUTOFMEMORY;
  const auto size = static_cast<int32_t>(place.size);
  uint8_t* tail = nullptr;
  RETURN_IF_FAILED(buffer->ReserveTail(&tail, size));
  RETURN_UNLESS_OK(bytes.Read({tail, static_cast<size_t>(size)}));
  // The bytes count as used only once they are read, so a failed read adds nothing to the buffer.
  buffer->SetUsed(buffer->Used() + size);
  return S_OK;
}

HRESULT trakBox::NextSyncSample(int64_t sample, int64_t* syncSample) {
  CAutoLock lock(&m_lock);
  *syncSample = m_table ? std::max<int64_t>(sample, 0) : 0;
  if (!m_table) return S_FALSE;
  if (m_table->AllSync()) return S_OK;
  const auto& numbers = m_table->syncSamples;
  // Sync numbers count from 1 and samples from 0, so the first number above `sample` is the first
  // sync sample at or after it. With 1, 31 and 61, sample 30 finds itself and sample 31 finds 60.
  // Sample 61 gets the last one, 60, with S_FALSE.
  const auto next = std::upper_bound(numbers.begin(), numbers.end(), sample);
  if (next != numbers.end()) {
    *syncSample = int64_t{*next} - 1;
    return S_OK;
  }
  *syncSample = numbers.empty() ? 0 : int64_t{numbers.back()} - 1;
  return S_FALSE;
}

HRESULT trakBox::PrevSyncSample(int64_t sample, int64_t* syncSample) {
  CAutoLock lock(&m_lock);
  *syncSample = m_table ? std::max<int64_t>(sample, 0) : 0;
  if (!m_table) return S_FALSE;
  if (m_table->AllSync()) return S_OK;
  const auto& numbers = m_table->syncSamples;
  // The last number not above sample + 1 is the nearest sync sample at or before it. With 1, 31
  // and 61, sample 29 gives 0 and sample 30 gives 30. The search needs ascending numbers.
  const auto next = std::upper_bound(numbers.begin(), numbers.end(), SaturatingAdd(sample, 1));
  *syncSample = next == numbers.begin() ? 0 : int64_t{next[-1]} - 1;
  return next == numbers.begin() ? S_FALSE : S_OK;
}

HRESULT trakBox::NextSyncSampleAtTime(int64_t mediaTime, int64_t* syncSample) {
  CAutoLock lock(&m_lock);
  int64_t sample = 0;
  // The number is relative to the current table, so the lock is kept until it has been used.
  RETURN_IF_FAILED(TimeToSampleNumber(mediaTime, &sample));
  return NextSyncSample(sample, syncSample);
}

HRESULT trakBox::PrevSyncSampleAtTime(int64_t mediaTime, int64_t* syncSample) {
  CAutoLock lock(&m_lock);
  int64_t sample = 0;
  RETURN_IF_FAILED(TimeToSampleNumber(mediaTime, &sample));
  return PrevSyncSample(sample, syncSample);
}

bool trakBox::IsSyncSample(int64_t sample) {
  CAutoLock lock(&m_lock);
  if (!m_table) return false;
  const auto& numbers = m_table->syncSamples;
  return m_table->AllSync() ||
         std::binary_search(numbers.begin(), numbers.end(), SaturatingAdd(sample, 1));
}

// This is the length of the table alone. TableEndTime adds where it starts.
int64_t trakBox::TotalDuration() {
  CAutoLock lock(&m_lock);
  return m_table ? m_table->times.TotalDuration() : 0;
}

uint32_t trakBox::SampleCount() {
  CAutoLock lock(&m_lock);
  return m_table ? m_table->times.SampleCount() : 0;
}

uint64_t trakBox::TotalBytes() {
  CAutoLock lock(&m_lock);
  if (!m_table) return 0;
  const SampleLayout& layout = m_table->layout;
  if (layout.ConstantSize() != 0) return uint64_t{layout.ConstantSize()} * SampleCount();
  // The type of the initial value is the type of the sum, so it must be 64 bits wide.
  return std::accumulate(layout.Sizes().begin(), layout.Sizes().end(), uint64_t{0});
}

uint32_t trakBox::AverageSampleSize() {
  CAutoLock lock(&m_lock);
  return SampleCount() == 0 ? 0 : ClampToU32(TotalBytes() / SampleCount());
}

uint32_t trakBox::AverageBytesPerSecond() {
  CAutoLock lock(&m_lock);
  // Bytes times units per second over units: 1000000 bytes in 8000 units at a timescale of 1000
  // make 125000.
  return ClampToU32(Rescale(ClampToI64(TotalBytes()), m_timescale, TotalDuration()));
}

REFERENCE_TIME trakBox::AverageSampleDuration() {
  CAutoLock lock(&m_lock);
  if (!m_table) return 0;
  // The delta found by ReadStts goes before the average, which a few odd samples would shift.
  if (m_dominantDelta != 0) return Rescale(m_dominantDelta, kReferenceTimescale, m_timescale);
  if (SampleCount() == 0) return 0;
  return Rescale(TotalDuration(), kReferenceTimescale, m_timescale) / SampleCount();
}

uint32_t trakBox::MaxSampleSize() {
  CAutoLock lock(&m_lock);
  if (!m_table) return 0;
  const SampleLayout& layout = m_table->layout;
  if (layout.ConstantSize() == 0) return MaxOfArray(layout.Sizes());
  // When PCM is read by chunk, the largest unit is the fullest chunk: 1024 samples of 4 bytes make
  // 4096.
  const uint32_t count = m_pcmFlags & kPcmReadByChunk ? MaxSamplesPerChunk(layout.ChunkRuns()) : 1;
  return ClampToU32(uint64_t{layout.ConstantSize()} * count);
}

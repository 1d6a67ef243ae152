/*
 * Builds the sample tables row by row while a file is being written. Each Record settles the
 * sample before it, closes the chunk if the new sample does not continue it, and then keeps the
 * new sample in m_last with its duration open. m_duration and m_ticks run side by side, the first
 * in reference time and the second as the sum of the time rows, and each new row is taken from the
 * gap between them.
 */
#include "isomux/sample_recorder.h"

#include "common/result.h"
#include "isomux/timescale.h"

CSampleRecorder::CSampleRecorder(CSampleTableBox* tables, const TableOptions& options)
    : m_options(options),
      m_times(tables->Add<CTimeToSampleBox>()),
      m_compositionOffsets(options.compositionOffsets ? tables->Add<CCompositionTimeToSampleBox>()
                                                      : nullptr),
      m_syncSamples(options.syncSamples ? tables->Add<CSyncSampleBox>() : nullptr),
      m_chunks(tables->Add<CSampleToChunkBox>()),
      m_sizes(tables->Add<CSampleSizeBox>()),
      m_chunkOffsets(tables->Add<CChunkOffsetBox>()) {
  if (IsPcm()) {
    m_times->SetConstantDelta();
    m_sizes->SetConstantSize(static_cast<int32_t>(options.pcmFrameSize));
  }
}

HRESULT CSampleRecorder::Record(const TrackSample& sample, uint64_t offset, bool startsChunk) {
  // Room is made before any row is written, so a lack of memory leaves the tables as they were.
  if (!MakeRoom()) return E_OUTOFMEMORY;
  if (m_last) RETURN_IF_FAILED(SettleLastSample(LastDurationUntil(sample.start)));
  // Samples share a chunk only while they lie back to back, since a chunk stores no more than its
  // first offset.
  if (startsChunk || offset != m_chunkEnd) {
    RETURN_IF_FAILED(CloseChunk());
    m_chunkStart = offset;
  }

  // The size comes first, because it is refused when the track can count no more samples.
  const uint32_t before = m_sizes->GetSampleCount();
  RETURN_IF_FAILED(m_sizes->AddSampleSize(sample.size));
  const uint32_t count = m_sizes->GetSampleCount() - before;
  if (m_syncSamples && sample.isSyncPoint && count > 0) {
    // Sync samples are numbered from 1, hence the count before this sample plus one.
    RETURN_IF_FAILED(m_syncSamples->AddSyncSample(before + 1));
  }
  m_last = sample;

  // For PCM this counts frames. With 4-byte frames, a sample of 4099 bytes has 1024 whole ones, so
  // the chunk ends after 4096 bytes and the next sample opens another.
  m_samplesInChunk += count;
  // The rest of a broken PCM frame stays outside the chunk, where it cannot shift later frames.
  m_chunkEnd = offset + (IsPcm() ? count * m_options.pcmFrameSize : sample.size);
  m_bytes += sample.size;
  if (!m_firstStart) m_firstStart = sample.start;
  return S_OK;
}

// One row in each table for the sample that is coming, and one for Finish.
bool CSampleRecorder::MakeRoom() {
  // A table that the track does not have is null and counts as having room.
  const auto makeRoom = [](auto*... tables) { return ((!tables || tables->MakeRoom(2)) && ...); };
  return makeRoom(m_times, m_compositionOffsets, m_syncSamples, m_chunks, m_sizes, m_chunkOffsets);
}

uint64_t CSampleRecorder::LastDurationUntil(REFERENCE_TIME nextStart) const {
  if (nextStart <= m_last->start) return TimeBetween(0, m_last->duration);
  if (!m_options.catchUp) return TimeBetween(m_last->start, nextStart);
  const uint64_t due = TimeBetween(*m_firstStart, nextStart);
  // What earlier samples took too long is taken off this one. If the track began at 0 and 5 s are
  // settled, a next start at 9 s leaves 4 s, and one at 3 s leaves 0.
  return due - std::min(due, m_duration);
}

HRESULT CSampleRecorder::SettleLastSample(uint64_t duration) {
  const uint64_t total = std::min(m_duration + duration, kLongestDuration);
  // Rounding the total rather than each duration keeps the errors from adding up. It also hands
  // what one row cannot hold to the next.
  const auto delta = static_cast<uint32_t>(
      IsPcm() ? m_last->size / m_options.pcmFrameSize
              : std::min(ToTimescale(total, m_options.timescale) - m_ticks, kLongestDelta));
  // A PCM row holds the number of frames, one tick each; other rows hold the ticks still missing
  // from the rounded total.
  RETURN_IF_FAILED(m_times->AddDelta(delta));
  if (m_compositionOffsets) {
    RETURN_IF_FAILED(m_offsetConverter.Convert(m_compositionOffsets, m_last->pictureType, delta));
  }
  m_ticks += delta;
  m_duration = total;
  m_lastDuration = duration;
  m_maxBitRate = std::max(m_maxBitRate, BitRate(m_last->size, duration));
  m_last.reset();
  return S_OK;
}

HRESULT CSampleRecorder::CloseChunk() {
  // An empty chunk gets no row, as before the first sample or when no whole PCM frame came in.
  if (m_samplesInChunk == 0) return S_OK;
  // Chunks are numbered from 1, so the one being closed is the count of closed chunks plus one.
  RETURN_IF_FAILED(m_chunks->AddChunk(m_closedChunks + 1, m_samplesInChunk, 1));
  RETURN_IF_FAILED(m_chunkOffsets->AddChunkOffset(m_chunkStart));
  ++m_closedChunks;
  m_samplesInChunk = 0;
  return S_OK;
}

HRESULT CSampleRecorder::Finish() {
  if (m_last) {
    uint64_t duration = TimeBetween(0, m_last->duration);
    // The test is in ticks, so a duration too short to fill one counts as missing too.
    if (m_options.prolongLastSample && ToTimescale(duration, m_options.timescale) == 0) {
      // The added unit makes up for the division rounding down. At a timescale of 90000, 10000000
      // / 90000 gives 111 units, less than a tick, while 112 units are just over one.
      duration = std::max(m_lastDuration, kUnitsPerSecond / m_options.timescale + 1);
    }
    RETURN_IF_FAILED(SettleLastSample(duration));
  }
  if (m_compositionOffsets) m_offsetConverter.Finish(m_compositionOffsets);
  return CloseChunk();
}

uint64_t CSampleRecorder::Duration() const {
  // The exact duration is used only while the rows agree with it. For PCM, or after a delta was
  // cut to its limit, the ticks decide: 48000 ticks at a timescale of 48000 are 1 s.
  const bool ticksFollowTimes = !IsPcm() && m_ticks == ToTimescale(m_duration, m_options.timescale);
  return ticksFollowTimes ? m_duration : FromTimescale(m_ticks, m_options.timescale);
}

uint32_t CSampleRecorder::AverageBitRate() const { return BitRate(m_bytes, Duration()); }

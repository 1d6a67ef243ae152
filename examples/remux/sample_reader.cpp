/*
 * Reads a track's samples in batches, one batch ahead of their use. Advance steps through m_batch;
 * at its end it waits for m_nextBatch, swaps the two and starts another fetch. For a fetch,
 * PlanNextBatch collects samples from FindNext and joins them into extents of the file, and a task
 * given to m_fetching then reads those extents. m_nextNumber and m_bytesFound belong to the
 * planning, so they run ahead of the current sample.
 */
#include "remux/sample_reader.h"

#include <algorithm>

#include "common/file_io.h"
#include "common/saturating.h"

namespace {

// A system call costs about as much as copying this many bytes: a longer gap is not worth reading
// across.
constexpr uint64_t kBytesPerCall = 8192;
constexpr uint64_t kMostBatchBytes = 1024 * 1024;
constexpr size_t kMostBatchSamples = 1024;

// A chunk of PCM may be as long as its track, so it is cut into pieces that interleave well.
constexpr uint32_t kPcmPiecesPerSecond = 10;

}  // namespace

SampleReader::SampleReader(const InputFile& file, trakBox* track)
    : m_file(file.NewHandle()),
      m_fileSize(file.Size()),
      m_track(track),
      m_timeline(*track, file.MovieTimescale()),
      m_sampleCount(track->SampleCount()),
      m_totalBytes(track->TotalBytes()),
      m_largestSize(track->MaxSampleSize()) {
  if (track->PcmFlags() & trakBox::kPcmReadByChunk) {
    // A piece is a tenth of a second and at least one frame: 192000 bytes a second in frames of 4
    // bytes give 4800 frames. The lower bound on the frame size avoids dividing by zero.
    const uint32_t frameSize = std::max(track->AverageSampleSize(), 1U);
    m_mostPcmFrames =
        std::max(track->AverageBytesPerSecond() / kPcmPiecesPerSecond / frameSize, 1U);
    if (!track->IsFragmented())
      m_largestSize = std::min(m_largestSize, m_mostPcmFrames * frameSize);
  }
}

std::optional<REFERENCE_TIME> SampleReader::EarliestStart() const {
  int64_t mediaTime = 0;
  if (m_track->EarliestPresentationTime(&mediaTime) != S_OK) return std::nullopt;
  return m_timeline.ToMovieTime(mediaTime);
}

REFERENCE_TIME SampleReader::End() const {
  return m_timeline.ToMovieTime(m_track->TotalDuration());
}

HRESULT SampleReader::Advance() {
  if (++m_current < m_batch.samples.size()) return S_OK;
  if (m_nextNumber == 0) RETURN_IF_FAILED(FetchNextBatch());
  // The wait must come before the swap and before new planning, because the task writes to
  // m_nextBatch. An empty batch means the end, and then nothing more is fetched.
  RETURN_IF_FAILED(m_fetching.Wait());
  std::swap(m_batch, m_nextBatch);
  m_current = 0;
  return m_batch.samples.empty() ? S_FALSE : FetchNextBatch();
}

// The view points into m_batch, so it must not be used after an Advance that changes batches.
ByteView SampleReader::CurrentBytes() const {
  return m_batch.bytes.View().subspan(Current().positionInBatch, Current().size);
}

HRESULT SampleReader::FindNext(Sample* sample) const {
  // The table of sizes and the table of times may disagree, and no sample is to be left behind.
  if (m_nextNumber >= m_sampleCount && m_bytesFound >= m_totalBytes) return S_FALSE;
  SampleInfo info;
  if (m_track->GetSampleInfo(m_nextNumber, &info) != S_OK) return VFW_E_INVALID_FILE_FORMAT;
  // At least one, for a sample past the count is still asked for while bytes are missing.
  const int64_t samplesLeft = std::max<int64_t>(m_sampleCount - m_nextNumber, 1);
  const auto count = static_cast<uint32_t>(std::min<int64_t>(m_mostPcmFrames, samplesLeft));
  if (info.count > count) {
    // 12000 frames in 48000 bytes, cut to 4800 frames, leave 19200 bytes. The times are then asked
    // for anew.
    info.size = info.size / info.count * count;
    info.count = count;
    RETURN_IF_FAILED(m_track->SampleMediaTimes(m_nextNumber, count, &info.start, &info.end));
  }
  // Subtracting avoids the overflow that offset + size could have.
  if (info.offset > m_fileSize || info.size > m_fileSize - info.offset) return kShortRead;
  const int64_t offset = m_track->CompositionOffset(m_nextNumber);
  *sample = {info, m_nextNumber, m_timeline.ToMovieTime(SaturatingAdd(info.start, offset)),
             m_timeline.ToMovieTime(SaturatingAdd(info.end, offset)),
             m_timeline.ToMovieTime(info.start)};
  return S_OK;
}

// Behind the last sample the batch is empty.
HRESULT SampleReader::PlanNextBatch() {
  std::vector<Sample>& samples = m_nextBatch.samples;
  std::vector<Extent>& extents = m_nextBatch.extents;
  samples.clear();
  extents.clear();
  uint64_t size = 0;
  uint64_t end = UINT64_MAX;  // of the last extent
  for (Sample sample; samples.size() < kMostBatchSamples && size < kMostBatchBytes;) {
    const HRESULT hr = FindNext(&sample);
    RETURN_IF_FAILED(hr);
    if (hr == S_FALSE) break;
    // A sample that starts before the end of the extent, or too far behind it, opens a new one. So
    // does the first, since no offset is beyond the initial end.
    if (sample.offset < end || sample.offset - end > kBytesPerCall) {
      end = sample.offset;
      extents.push_back({end, 0});
    }
    // A short gap is read along with the sample: with an end of 1000, 300 bytes at 1500 grow the
    // extent by 800. Extents lie back to back in the buffer, so the sample takes the last 300
    // bytes of size.
    const uint64_t growth = sample.offset + sample.size - end;
    extents.back().size += growth;
    end += growth;
    size += growth;
    sample.positionInBatch = static_cast<size_t>(size - sample.size);
    samples.push_back(sample);
    m_nextNumber += sample.count;
    m_bytesFound += sample.size;
  }
  CBuffer& bytes = m_nextBatch.bytes;
  // One large sample can carry a batch far past its limit, which is only tested between samples.
  if (size > INT32_MAX || !bytes.EnsureCapacity(static_cast<int32_t>(size))) return E_OUTOFMEMORY;
  bytes.SetUsed(static_cast<int32_t>(size));
  return S_OK;
}

HRESULT SampleReader::FetchNextBatch() {
  // Planning is finished before the task is added, so the task needs only the file and the planned
  // batch, which must stay untouched until Wait returns.
  RETURN_IF_FAILED(CatchOutOfMemory([this] { return PlanNextBatch(); }));
  return m_fetching.Add([this] {
    MutableByteView room = m_nextBatch.bytes.MutableView();
    for (const Extent& extent : m_nextBatch.extents) {
      RETURN_IF_FAILED(ReadFileAt(m_file.Get(), extent.offset, room.first(extent.size)));
      room = room.subspan(extent.size);
    }
    return S_OK;
  });
}

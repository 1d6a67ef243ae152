#include "remux/sample_reader.h"

#include <algorithm>

namespace {

// A system call costs about as much as copying this many bytes: a longer gap is not worth reading
// across, and a larger sample is not worth copying twice.
constexpr uint64_t kBytesPerCall = 8192;
constexpr uint64_t kMostBatchBytes = 128 * 1024;
constexpr size_t kMostBatchSamples = 1024;

// A chunk of PCM may be as long as its track, so it is cut into pieces that interleave well.
constexpr uint32_t kPcmPiecesPerSecond = 10;

}  // namespace

SampleReader::SampleReader(InputFile* file, trakBox* track)
    : m_file(file),
      m_track(track),
      m_sampleCount(track->SampleCount()),
      m_totalBytes(track->TotalBytes()),
      m_largestSize(track->MaxSampleSize()) {
  m_batch.reserve(kMostBatchSamples);
  if (track->PcmFlags() & trakBox::kPcmReadByChunk) {
    const uint32_t frameSize = std::max(track->AverageSampleSize(), 1U);
    m_mostPcmFrames =
        std::max(track->AverageBytesPerSecond() / kPcmPiecesPerSecond / frameSize, 1U);
    if (!track->IsFragmented())
      m_largestSize = std::min(m_largestSize, m_mostPcmFrames * frameSize);
  }
}

HRESULT SampleReader::Advance() { return ++m_current < m_batch.size() ? S_OK : FetchBatch(); }

HRESULT SampleReader::Read(MutableByteView bytes) {
  if (m_batch.size() == 1) return m_file->ReadAt(Current().offset, bytes);
  std::copy_n(m_batchBytes.Data() + (Current().offset - m_batch.front().offset), bytes.size(),
              bytes.data());
  return S_OK;
}

HRESULT SampleReader::FindNext(Sample* sample) const {
  // The table of sizes and the table of times may disagree, and no sample is to be left behind.
  if (m_nextNumber >= m_sampleCount && m_bytesFound >= m_totalBytes) return S_FALSE;
  SampleInfo info;
  if (m_track->GetSampleInfo(m_nextNumber, &info) != S_OK) return VFW_E_INVALID_FILE_FORMAT;
  const int64_t samplesLeft = std::max<int64_t>(m_sampleCount - m_nextNumber, 1);
  const auto count = static_cast<uint32_t>(std::min<int64_t>(m_mostPcmFrames, samplesLeft));
  if (info.count > count) {
    info.size = info.size / info.count * count;
    info.count = count;
    RETURN_IF_FAILED(m_track->SampleMediaTimes(m_nextNumber, count, &info.start, &info.end));
  }
  if (info.offset > m_file->Size() || info.size > m_file->Size() - info.offset) return kShortRead;
  *sample = {info, m_nextNumber, m_track->ToReferenceTime(info.start),
             m_track->ToReferenceTime(info.end)};
  return S_OK;
}

bool SampleReader::JoinsBatch(const Sample& sample) const {
  if (m_batch.empty()) return true;
  const Sample& last = m_batch.back();
  const uint64_t end = last.offset + last.size;
  return last.size <= kBytesPerCall && sample.size <= kBytesPerCall && sample.offset >= end &&
         sample.offset - end <= kBytesPerCall &&
         sample.offset + sample.size - m_batch.front().offset <= kMostBatchBytes;
}

HRESULT SampleReader::FetchBatch() {
  m_batch.clear();
  m_current = 0;
  for (Sample sample; m_batch.size() < kMostBatchSamples; m_batch.push_back(sample)) {
    const HRESULT hr = FindNext(&sample);
    RETURN_IF_FAILED(hr);
    if (hr == S_FALSE || !JoinsBatch(sample)) break;
    m_nextNumber += sample.count;
    m_bytesFound += sample.size;
  }
  if (m_batch.size() <= 1) return m_batch.empty() ? S_FALSE : S_OK;

  const uint64_t start = m_batch.front().offset;
  if (!m_batchBytes.EnsureCapacity(kMostBatchBytes)) return E_OUTOFMEMORY;
  m_batchBytes.SetUsed(static_cast<int32_t>(m_batch.back().offset + m_batch.back().size - start));
  return m_file->ReadAt(start, m_batchBytes.MutableView());
}

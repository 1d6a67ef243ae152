#include "isomux/boxes/sample_tables.h"

#include <algorithm>
#include <cstring>

namespace {

template <class Row>
HRESULT AddRow(CSegmentedArray<Row>& rows, const Row& row) {
  return rows.Add(row) ? S_OK : E_OUTOFMEMORY;
}

// The bytes of a row count and the rows after it.
template <class Row>
uint64_t TableSize(const CSegmentedArray<Row>& rows, uint64_t rowSize) {
  return 4 + rowSize * rows.GetCount();
}

// Writes the rows, many at a time. `fieldsOf` answers the numbers of one row as an array.
template <class Row, class FieldsOf>
HRESULT WriteRows(CBoxStream* sink, const CSegmentedArray<Row>& rows, FieldsOf fieldsOf) {
  std::array<uint8_t, 0x2000> batch;
  size_t used = 0;
  for (const auto& segment : rows.GetSegments()) {
    for (const Row& row : segment) {
      for (const auto field : fieldsOf(row)) {
        std::memcpy(&batch[used], BigEndian<sizeof field>(field).data(), sizeof field);
        used += sizeof field;
        if (used == batch.size())
          RETURN_IF_FAILED(sink->Write({batch.data(), std::exchange(used, 0)}));
      }
    }
  }
  return sink->WriteIfAny({batch.data(), used});
}

template <class Row, class FieldsOf>
HRESULT WriteTable(CBoxStream* sink, const CSegmentedArray<Row>& rows, FieldsOf fieldsOf) {
  RETURN_IF_FAILED(sink->WriteU32(rows.GetCount()));
  return WriteRows(sink, rows, fieldsOf);
}

constexpr auto kOneField = [](uint32_t value) { return std::array{value}; };

}  // namespace

HRESULT CTimeToSampleBox::AddDelta(uint32_t value) {
  const SampleRun run = m_constantDelta ? SampleRun{value, 1} : SampleRun{1, value};
  SampleRun* last = m_runs.GetLast();
  if (!last || last->value != run.value || run.count > UINT32_MAX - last->count) {
    return AddRow(m_runs, run);
  }
  last->count += run.count;
  return S_OK;
}

HRESULT CTimeToSampleBox::WriteHeader(CBoxStream* sink) {
  RETURN_IF_FAILED(CFullBox::WriteHeader(sink));
  return WriteTable(sink, m_runs, [](SampleRun run) { return std::array{run.count, run.value}; });
}

uint64_t CTimeToSampleBox::GetSize(uint64_t extra) const {
  return CFullBox::GetSize(extra + TableSize(m_runs, 8));
}

HRESULT CCompositionTimeToSampleBox::AddEntry(uint32_t offset) {
  return AddRow(m_runs, {1, offset});
}

HRESULT CCompositionTimeToSampleBox::IncrementLastCount() {
  if (SampleRun* last = m_runs.GetLast()) ++last->count;
  return S_OK;
}

HRESULT CCompositionTimeToSampleBox::SetOffset(int32_t index, uint32_t offset) {
  if (SampleRun* run = m_runs.GetPointer(index)) run->value = offset;
  return S_OK;
}

HRESULT CCompositionTimeToSampleBox::WriteHeader(CBoxStream* sink) {
  if (!m_inUse) return S_OK;
  RETURN_IF_FAILED(CFullBox::WriteHeader(sink));
  return WriteTable(sink, m_runs, [this](SampleRun run) {
    return std::array{run.count, m_base + run.value};
  });
}

uint64_t CCompositionTimeToSampleBox::GetSize(uint64_t extra) const {
  return m_inUse ? CFullBox::GetSize(extra + TableSize(m_runs, 8)) : 0;
}

HRESULT CSyncSampleBox::AddSyncSample(uint32_t sampleNumber) {
  return AddRow(m_sampleNumbers, sampleNumber);
}

HRESULT CSyncSampleBox::WriteHeader(CBoxStream* sink) {
  RETURN_IF_FAILED(CFullBox::WriteHeader(sink));
  return WriteTable(sink, m_sampleNumbers, kOneField);
}

uint64_t CSyncSampleBox::GetSize(uint64_t extra) const {
  return CFullBox::GetSize(extra + TableSize(m_sampleNumbers, 4));
}

void CSampleSizeBox::SetConstantSize(int32_t frameBytes) {
  if (frameBytes > 0) m_frameBytes = frameBytes;
}

HRESULT CSampleSizeBox::AddSampleSize(uint32_t bytes) {
  if (m_frameBytes == 0) return AddRow(m_sizes, bytes);
  const uint32_t frames = bytes / m_frameBytes;
  if (frames > UINT32_MAX - m_frameCount) return kTooManySamples;
  m_frameCount += frames;
  m_hasFrames = true;
  return S_OK;
}

HRESULT CSampleSizeBox::WriteHeader(CBoxStream* sink) {
  RETURN_IF_FAILED(CFullBox::WriteHeader(sink));
  // A sample size of 1 tells readers to take the size of a frame from the sample entry.
  RETURN_IF_FAILED(sink->WriteU32s({m_hasFrames ? 1u : 0u, GetSampleCount()}));
  return WriteRows(sink, m_sizes, kOneField);
}

uint64_t CSampleSizeBox::GetSize(uint64_t extra) const {
  return CFullBox::GetSize(extra + 4 + TableSize(m_sizes, 4));
}

HRESULT CSampleToChunkBox::AddChunk(uint32_t firstChunk, uint32_t samplesPerChunk,
                                    uint32_t descriptionIndex) {
  const ChunkRun* last = m_runs.GetLast();
  if (last && last->samplesPerChunk == samplesPerChunk) return S_OK;
  return AddRow(m_runs, {firstChunk, samplesPerChunk, descriptionIndex});
}

HRESULT CSampleToChunkBox::WriteHeader(CBoxStream* sink) {
  RETURN_IF_FAILED(CFullBox::WriteHeader(sink));
  return WriteTable(sink, m_runs, [](const ChunkRun& run) {
    return std::array{run.firstChunk, run.samplesPerChunk, run.descriptionIndex};
  });
}

uint64_t CSampleToChunkBox::GetSize(uint64_t extra) const {
  return CFullBox::GetSize(extra + TableSize(m_runs, 12));
}

HRESULT CChunkOffsetBox::AddChunkOffset(uint64_t offset) {
  RETURN_IF_FAILED(AddRow(m_offsets, offset));
  m_largestOffset = std::max(m_largestOffset, offset);
  return S_OK;
}

bool CChunkOffsetBox::NeedsLargeOffsets() const {
  return m_offsets.GetCount() > 0 && m_base + m_largestOffset > UINT32_MAX;
}

HRESULT CChunkOffsetBox::WriteHeader(CBoxStream* sink) {
  const bool large = NeedsLargeOffsets();
  SetType(large ? FourCC("co64") : FourCC("stco"));
  RETURN_IF_FAILED(CFullBox::WriteHeader(sink));
  if (large) {
    return WriteTable(sink, m_offsets,
                      [this](uint64_t offset) { return std::array{m_base + offset}; });
  }
  return WriteTable(sink, m_offsets, [this](uint64_t offset) {
    return std::array{static_cast<uint32_t>(m_base + offset)};
  });
}

uint64_t CChunkOffsetBox::GetSize(uint64_t extra) const {
  return CFullBox::GetSize(extra + TableSize(m_offsets, NeedsLargeOffsets() ? 8 : 4));
}

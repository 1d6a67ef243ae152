/*
 * Turns a sample number into a chunk, and then into a byte offset and size. FindPlace asks
 * FindChunk for the chunk, takes that chunk's offset and adds the sizes of the samples before the
 * wanted one. Two remembered positions, one among the chunk runs and one among the sizes, let a
 * search go on from the last, so whatever changes data that they have summed must reset them.
 */
#include "common/isoread/sample_layout.h"

#include <algorithm>

#include "common/result.h"
#include "common/saturating.h"

void SampleLayout::SetSizes(uint32_t constantSize, std::vector<uint32_t> sizes) {
  m_constantSize = constantSize;
  m_sizes = std::move(sizes);
  m_lastSample = {};
}

void SampleLayout::SetChunkRuns(std::vector<ChunkRun> runs) {
  m_chunkRuns = std::move(runs);
  m_lastRun = {};
}

void SampleLayout::SetChunkOffsets(std::vector<uint32_t> narrow, std::vector<uint64_t> wide) {
  m_narrowOffsets = std::move(narrow);
  m_wideOffsets = std::move(wide);
}

void SampleLayout::MultiplySizes(uint32_t factor) {
  for (uint32_t& size : m_sizes) size = ClampToU32(uint64_t{size} * factor);
  m_lastSample = {};
}

// The run is numbered before its offset is pushed, while ChunkCount() is still the count of
// earlier chunks. New offsets go to the wide list, which lies behind the narrow one.
void SampleLayout::AppendChunk(uint64_t offset, uint32_t sampleCount, uint32_t descriptionIndex) {
  m_chunkRuns.push_back({static_cast<uint32_t>(ChunkCount() + 1), sampleCount, descriptionIndex});
  m_wideOffsets.push_back(offset);
}

// With runs {1, 10} and {5, 4}, the first holds 4 * 10 = 40 samples. Sample 47 is then number 7 of
// the second run, which gives chunk 7 / 4 + 5 - 1 = 5, counted from 0, and index 3 in it.
HRESULT SampleLayout::FindChunk(int64_t sample, ChunkPlace* place) {
  if (m_chunkRuns.empty()) return E_UNEXPECTED;
  // The upper limit leaves room for adding a 32-bit firstChunk to the result.
  if (sample < 0 || sample > INT64_MAX - UINT32_MAX) return E_INVALIDARG;
  const auto wanted = static_cast<uint64_t>(sample);
  auto& run = m_lastRun.run;
  auto& firstSample = m_lastRun.firstSample;
  while (wanted < firstSample) firstSample -= SamplesInRun(--run);
  for (;; firstSample += SamplesInRun(run++)) {
    const ChunkRun& current = m_chunkRuns[run];
    if (current.samplesPerChunk == 0 || current.firstChunk == 0) return VFW_E_INVALID_FILE_FORMAT;
    // The last run has no end, so any later sample falls into it. FindPlace compares the chunk
    // with the number of offsets.
    if (run + 1 == m_chunkRuns.size()) break;
    if (m_chunkRuns[run + 1].firstChunk < current.firstChunk) return VFW_E_INVALID_FILE_FORMAT;
    if (wanted - firstSample < SamplesInRun(run)) break;
  }
  const ChunkRun& found = m_chunkRuns[run];
  const uint64_t indexInRun = wanted - firstSample;
  *place = {static_cast<int64_t>(indexInRun / found.samplesPerChunk + found.firstChunk - 1),
            static_cast<uint32_t>(indexInRun % found.samplesPerChunk), found.samplesPerChunk};
  return S_OK;
}

HRESULT SampleLayout::FindPlace(int64_t sample, bool restOfChunk, SamplePlace* place) {
  ChunkPlace chunk;
  RETURN_IF_FAILED(FindChunk(sample, &chunk));
  if (ChunkCount() == 0) return VFW_E_INVALID_FILE_FORMAT;
  if (static_cast<uint64_t>(chunk.chunk) >= ChunkCount()) return S_FALSE;
  const uint64_t chunkOffset = ChunkOffset(static_cast<size_t>(chunk.chunk));

  if (m_constantSize != 0) {
    const uint64_t size = m_constantSize;
    // With size 4, ten samples in the chunk and index 3, the rest is 7 samples, 28 bytes from 12
    // bytes into the chunk.
    const uint32_t count = restOfChunk ? chunk.samplesPerChunk - chunk.indexInChunk : 1;
    *place = {chunkOffset + size * chunk.indexInChunk, size * count, count};
    return S_OK;
  }
  if (sample >= std::ssize(m_sizes)) return S_FALSE;
  const auto index = static_cast<size_t>(sample);
  *place = {chunkOffset + OffsetInChunk(index - chunk.indexInChunk, index), m_sizes[index], 1};
  return S_OK;
}

uint64_t SampleLayout::ChunkOffset(size_t chunk) const {
  const size_t narrowCount = m_narrowOffsets.size();
  return chunk < narrowCount ? m_narrowOffsets[chunk] : m_wideOffsets[chunk - narrowCount];
}

// Needs a run behind this one, whose firstChunk must not be lower.
uint64_t SampleLayout::SamplesInRun(size_t run) const {
  const uint64_t chunks = m_chunkRuns[run + 1].firstChunk - m_chunkRuns[run].firstChunk;
  return chunks * m_chunkRuns[run].samplesPerChunk;
}

// Keeps the sum of the sizes from the chunk's first sample up to, but without, `last.sample`, and
// moves it either way. Another chunk starts again from 0.
uint64_t SampleLayout::OffsetInChunk(size_t firstOfChunk, size_t sample) {
  auto& last = m_lastSample;
  if (last.firstOfChunk != firstOfChunk) last = {firstOfChunk, firstOfChunk, 0};
  while (last.sample < sample) last.offsetInChunk += m_sizes[last.sample++];
  while (last.sample > sample) last.offsetInChunk -= m_sizes[--last.sample];
  return last.offsetInChunk;
}

uint32_t MaxOfArray(std::span<const uint32_t> values) {
  return values.empty() ? 0 : std::ranges::max(values);
}

uint32_t MaxSamplesPerChunk(std::span<const SampleLayout::ChunkRun> runs) {
  uint32_t most = 0;
  for (const auto& run : runs) most = std::max(most, run.samplesPerChunk);
  return most;
}

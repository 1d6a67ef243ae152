#pragma once

#include <span>
#include <vector>

#include "platform/platform.h"

// Which chunk holds a sample.
struct ChunkPlace {
  int64_t chunk = 0;  // from 0
  uint32_t indexInChunk = 0;
  uint32_t samplesPerChunk = 0;
};

// Where in the source `count` consecutive samples lie.
struct SamplePlace {
  uint64_t offset = 0;
  uint64_t size = 0;
  uint32_t count = 0;
};

// The sizes of a track's samples and the chunks that hold them, kept as compact as the boxes have
// them. Each search resumes where the last one stopped, so going through the samples in order is
// linear however large the chunks are.
class SampleLayout {
 public:
  struct ChunkRun {
    uint32_t firstChunk;  // from 1
    uint32_t samplesPerChunk;
    uint32_t descriptionIndex;
  };

  // 0 when each sample has a size of its own.
  uint32_t ConstantSize() const { return m_constantSize; }
  std::span<const uint32_t> Sizes() const { return m_sizes; }
  std::span<const ChunkRun> ChunkRuns() const { return m_chunkRuns; }
  size_t ChunkCount() const { return m_narrowOffsets.size() + m_wideOffsets.size(); }

  void SetSizes(uint32_t constantSize, std::vector<uint32_t> sizes);
  void SetChunkRuns(std::vector<ChunkRun> runs);
  void SetChunkOffsets(std::vector<uint32_t> narrow, std::vector<uint64_t> wide);
  void MultiplySizes(uint32_t factor);

  // For movie fragments, which need sizes that are not constant. Both may throw std::bad_alloc.
  void AppendSize(uint32_t size) { m_sizes.push_back(size); }
  void AppendChunk(uint64_t offset, uint32_t sampleCount, uint32_t descriptionIndex);

  // E_UNEXPECTED without chunk runs; VFW_E_INVALID_FILE_FORMAT for runs that hold no samples or go
  // backwards.
  HRESULT FindChunk(int64_t sample, ChunkPlace* place);
  // S_FALSE beyond the last chunk or size. With `restOfChunk`, samples of constant size are
  // answered together with those behind them in their chunk.
  HRESULT FindPlace(int64_t sample, bool restOfChunk, SamplePlace* place);

 private:
  uint64_t ChunkOffset(size_t chunk) const;
  uint64_t SamplesInRun(size_t run) const;
  uint64_t OffsetInChunk(size_t firstOfChunk, size_t sample);

  uint32_t m_constantSize = 0;
  std::vector<uint32_t> m_sizes;
  std::vector<ChunkRun> m_chunkRuns;
  std::vector<uint32_t> m_narrowOffsets;  // of the first chunks
  std::vector<uint64_t> m_wideOffsets;    // of those behind them

  struct {
    size_t run = 0;
    uint64_t firstSample = 0;
  } m_lastRun;
  struct {
    size_t firstOfChunk = 0;
    size_t sample = 0;
    uint64_t offsetInChunk = 0;
  } m_lastSample;
};

// Both answer 0 for no values.
uint32_t MaxOfArray(std::span<const uint32_t> values);
uint32_t MaxSamplesPerChunk(std::span<const SampleLayout::ChunkRun> runs);

#pragma once

#include <vector>

#include "remux/input_file.h"

// Goes through the samples of one track. Small samples that lie close together are fetched with one
// read; a large one is read straight into the caller's buffer. Each track has a reader of its own,
// so it does not matter how the file is interleaved.
class SampleReader {
 public:
  struct Sample : SamplePlace {
    int64_t number;
    REFERENCE_TIME start;  // of decoding
    REFERENCE_TIME stop;
  };

  SampleReader(InputFile* file, trakBox* track);

  uint32_t LargestSize() const { return m_largestSize; }

  // Moves on to the next sample, or to the first; S_FALSE behind the last.
  HRESULT Advance();
  const Sample& Current() const { return m_batch[m_current]; }
  // The current sample's bytes.
  HRESULT Read(MutableByteView bytes);

 private:
  HRESULT FindNext(Sample* sample) const;
  bool JoinsBatch(const Sample& sample) const;
  HRESULT FetchBatch();

  InputFile* const m_file;
  trakBox* const m_track;
  const int64_t m_sampleCount;
  const uint64_t m_totalBytes;
  uint32_t m_mostPcmFrames = UINT32_MAX;
  uint32_t m_largestSize;

  int64_t m_nextNumber = 0;
  uint64_t m_bytesFound = 0;
  std::vector<Sample> m_batch;
  size_t m_current = 0;
  CBuffer m_batchBytes;  // from the first sample to the last, unless that is the same
};

#pragma once

#include <optional>
#include <vector>

#include "remux/backlog.h"
#include "remux/input_file.h"
#include "remux/track_timeline.h"

// Goes through the samples of one track, a batch at a time, and fetches the next batch while the
// current one is in use. Each track has a reader of its own, so it does not matter how the file is
// interleaved.
class SampleReader {
 public:
  // Times are on the movie's time line.
  struct Sample : SamplePlace {
    int64_t number;
    REFERENCE_TIME start;  // of presentation
    REFERENCE_TIME stop;
    REFERENCE_TIME decodingStart;
    size_t positionInBatch = 0;
  };

  SampleReader(const InputFile& file, trakBox* track);

  uint32_t LargestSize() const { return m_largestSize; }
  // When the first sample is presented; none without samples.
  std::optional<REFERENCE_TIME> EarliestStart() const;
  // Where the track ends.
  REFERENCE_TIME End() const;

  // Moves on to the next sample, or to the first; S_FALSE behind the last.
  HRESULT Advance();
  const Sample& Current() const { return m_batch.samples[m_current]; }
  ByteView CurrentBytes() const;

 private:
  // A stretch of the file that one read fetches.
  struct Extent {
    uint64_t offset;
    uint64_t size;
  };

  struct Batch {
    std::vector<Sample> samples;
    std::vector<Extent> extents;
    CBuffer bytes;  // of the extents, one behind the other
  };

  HRESULT FindNext(Sample* sample) const;
  HRESULT PlanNextBatch();
  HRESULT FetchNextBatch();

  const UniqueHandle m_file;
  const uint64_t m_fileSize;
  trakBox* const m_track;
  const TrackTimeline m_timeline;
  const int64_t m_sampleCount;
  const uint64_t m_totalBytes;
  uint32_t m_mostPcmFrames = UINT32_MAX;
  uint32_t m_largestSize;
  int64_t m_nextNumber = 0;
  uint64_t m_bytesFound = 0;

  Batch m_batch;
  size_t m_current = 0;
  Batch m_nextBatch;
  Backlog m_fetching;
};

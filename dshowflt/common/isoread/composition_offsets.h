#pragma once

#include <span>
#include <vector>

#include "platform/platform.h"

// How long after its decoding each sample of a track is presented, in media units, kept in runs of
// equal offsets as 'ctts' has them. Samples that no run covers are presented as they are decoded.
// The offsets of 'ctts' and 'trun' are signed 32-bit numbers in every version of those boxes:
// writers store negative ones under version 0 as well, and an unsigned offset of 2^31 units or
// more would be hours to weeks, which no writer means.
// Each search resumes where the last one stopped, so going through the samples in order is linear.
class CompositionOffsets {
 public:
  struct Run {
    uint32_t count;
    int64_t offset;
  };

  std::span<const Run> Runs() const { return m_runs; }

  void Assign(std::vector<Run> runs);
  // Makes the runs cover `count` samples exactly, before those of movie fragments follow them. May
  // throw std::bad_alloc.
  void FitTo(uint32_t count);
  // Adds a sample of a movie fragment. May throw std::bad_alloc.
  void Append(int64_t offset);

  int64_t Find(int64_t sample);

 private:
  std::vector<Run> m_runs;
  uint64_t m_sampleCount = 0;
  struct {
    size_t run = 0;
    uint64_t firstSample = 0;
  } m_last;
};

#pragma once

#include <vector>

#include "platform/platform.h"

// When samples start and how long they last, in media units from the first of them. Each search
// resumes where the last one stopped, so going through the samples in order is linear.
class SampleTimeTable {
 public:
  struct Run {
    uint32_t count;
    uint32_t delta;
  };

  uint32_t SampleCount() const { return m_sampleCount; }
  int64_t TotalDuration() const { return m_totalDuration; }
  size_t RunCount() const { return m_runs.size(); }

  // Takes the rows of an 'stts' box. Their deltas are signed; one that would take the total below
  // zero becomes 0. VFW_E_INVALID_FILE_FORMAT for more samples than 32 bits count.
  HRESULT Assign(std::vector<Run> runs);
  // Adds one sample of a movie fragment. May throw std::bad_alloc.
  void Append(uint32_t duration);
  // Makes the last sample longer, as far as a delta can say. May throw std::bad_alloc.
  void LengthenLast(int64_t gain);

  // The positive delta that the most samples have, or 0 when they are fewer than half the rows.
  // May throw std::bad_alloc.
  uint32_t FindDominantDelta() const;

  // Both continue the last run beyond the end, and answer E_UNEXPECTED for an empty table. The end
  // is that of `count` samples. The search by time turns each delta of 0 that it meets into 1.
  HRESULT FindTimes(int64_t sample, uint32_t count, int64_t* start, int64_t* end);
  HRESULT FindSample(int64_t time, int64_t* sample);

 private:
  // The beginning of a run.
  struct Place {
    size_t run = 0;
    int64_t sample = 0;
    int64_t time = 0;
  };

  int64_t Delta(size_t run) const;
  int64_t Duration(size_t run) const;
  Place Next(const Place& place) const;
  Place Previous(const Place& place) const;

  std::vector<Run> m_runs;
  size_t m_signedRuns = 0;
  uint32_t m_sampleCount = 0;
  int64_t m_totalDuration = 0;
  Place m_bySample;
  Place m_byTime;
  int64_t m_lastTimeAsked = 0;
};

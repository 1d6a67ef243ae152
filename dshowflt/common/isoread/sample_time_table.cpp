/*
 * Maps samples to media times and back over runs of equal durations. Both searches walk from run
 * to run with a remembered Place, one for each direction of lookup, and calculate within the run
 * they stop at. The rows given to Assign have signed deltas and the runs added later unsigned
 * ones, so a delta has to be read through Delta() wherever its sign matters.
 */
#include "common/isoread/sample_time_table.h"

#include <algorithm>
#include <map>

#include "common/saturating.h"
#include "common/trace.h"

HRESULT SampleTimeTable::Assign(std::vector<Run> runs) {
  *this = {};
  uint64_t sampleCount = 0;
  int64_t totalDuration = 0;
  for (Run& run : runs) {
    sampleCount += run.count;
    // This limit also keeps the sum below in range: fewer than 2^32 samples of less than 2^31
    // units each, or of -2^31, stay within 64 bits.
    if (sampleCount > UINT32_MAX) return VFW_E_INVALID_FILE_FORMAT;
    const int64_t total = totalDuration + int64_t{run.count} * static_cast<int32_t>(run.delta);
    // After 10 samples of 100, a row of 5 samples of -300 would give 1000 - 1500 = -500, so its
    // delta becomes 0 and the total stays 1000.
    if (total < 0) {
      run.delta = 0;
    } else {
      totalDuration = total;
    }
  }
  m_runs = std::move(runs);
  m_signedRuns = m_runs.size();
  m_sampleCount = static_cast<uint32_t>(sampleCount);
  m_totalDuration = totalDuration;
  return S_OK;
}

void SampleTimeTable::Append(uint32_t duration) {
  // Compared as Delta() reads it, so that a signed row of -1 is not continued by a duration of
  // 0xFFFFFFFF.
  if (!m_runs.empty() && Delta(m_runs.size() - 1) == duration && m_runs.back().count < INT32_MAX) {
    ++m_runs.back().count;
  } else {
    m_runs.push_back({1, duration});
  }
  ++m_sampleCount;
  m_totalDuration = SaturatingAdd(m_totalDuration, duration);
}

// Splits the last sample off into a run of its own: {10, 100} with a gain of 20 becomes {9, 100}
// and {1, 120}. The push comes first, so that the old run is unchanged if it throws.
void SampleTimeTable::LengthenLast(int64_t gain) {
  if (gain <= 0 || m_runs.empty() || m_runs.back().count == 0) return;
  const int64_t before = Delta(m_runs.size() - 1);
  if (before < 0) return;
  const uint32_t after = ClampToU32(SaturatingAdd(before, gain));
  // The run may be left empty, which searches pass over.
  m_runs.push_back({1, after});
  --m_runs.end()[-2].count;
  m_totalDuration = SaturatingAdd(m_totalDuration, after - before);
}

// Adds up the samples of equal deltas across separate runs. With {3, 100} and {3, 200} both have 3
// samples, and 100 wins as the first.
uint32_t SampleTimeTable::FindDominantDelta() const {
  std::map<uint32_t, uint64_t> samplesByDelta;
  for (size_t run = 0; run < m_runs.size(); ++run) {
    if (Delta(run) > 0) samplesByDelta[m_runs[run].delta] += m_runs[run].count;
  }
  uint32_t best = 0;
  uint64_t bestCount = 0;
  for (const Run& run : m_runs) {  // in file order, so that the first of equals wins
    const auto found = samplesByDelta.find(run.delta);
    if (found == samplesByDelta.end() || found->second <= bestCount) continue;
    best = found->first;
    bestCount = found->second;
  }
  return bestCount >= m_runs.size() / 2 ? best : 0;
}

// With runs {10, 100} and {5, 50}, sample 12 lies 2 into the second run, which begins at 1000, so
// it starts at 1100 and two samples end at 1200.
HRESULT SampleTimeTable::FindTimes(int64_t sample, uint32_t count, int64_t* start, int64_t* end) {
  if (m_runs.empty()) return E_UNEXPECTED;
  Place& place = m_bySample;
  while (place.run > 0 && sample < place.sample) place = Previous(place);
  while (place.run + 1 < m_runs.size() && sample >= place.sample + m_runs[place.run].count) {
    place = Next(place);
  }
  const int64_t delta = Delta(place.run);
  *start = SaturatingAdd(place.time, SaturatingMultiply(sample - place.sample, delta));
  *end = SaturatingAdd(*start, SaturatingMultiply(sample < m_sampleCount ? count : 1, delta));
  return S_OK;
}

HRESULT SampleTimeTable::FindSample(int64_t time, int64_t* sample) {
  if (m_runs.empty()) return E_UNEXPECTED;
  Place& place = m_byTime;
  // The walk below only goes forward, so an earlier time starts again from the first run.
  if (time < m_lastTimeAsked) place = {};
  m_lastTimeAsked = time;
  for (;; place = Next(place)) {
    if (m_runs[place.run].delta == 0) {
      TRACE(
          "\nISODemux::trakBox::TimeToSampleNumber: TimeToSample array has a sample of zero "
          "duration!");
      // The division below needs a delta other than 0. It is replaced before Next() is asked, so
      // that the following runs start at times that include it.
      m_runs[place.run].delta = 1;
      if (m_bySample.run > place.run) m_bySample = place;  // the later runs have moved
    }
    // A time equal to the next run's start stays in this run: with {10, 100} first, time 1000
    // gives 1000 / 100 = 10, which is the next run's first sample.
    if (place.run + 1 == m_runs.size() || Next(place).time >= time) break;
  }
  // A delta may be -1, by which the lowest number cannot be divided.
  const int64_t timeInRun = std::max(SaturatingSubtract(time, place.time), -INT64_MAX);
  *sample = SaturatingAdd(place.sample, timeInRun / Delta(place.run));
  return S_OK;
}

int64_t SampleTimeTable::Delta(size_t run) const {
  const uint32_t delta = m_runs[run].delta;
  return run < m_signedRuns ? int64_t{static_cast<int32_t>(delta)} : int64_t{delta};
}

int64_t SampleTimeTable::Duration(size_t run) const {
  return SaturatingMultiply(m_runs[run].count, Delta(run));
}

SampleTimeTable::Place SampleTimeTable::Next(const Place& place) const {
  return {place.run + 1, place.sample + m_runs[place.run].count,
          SaturatingAdd(place.time, Duration(place.run))};
}

// Needs a run before this one.
SampleTimeTable::Place SampleTimeTable::Previous(const Place& place) const {
  const size_t run = place.run - 1;
  return {run, place.sample - m_runs[run].count, SaturatingSubtract(place.time, Duration(run))};
}

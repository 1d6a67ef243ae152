/*
 * Keeps the offsets as runs and finds a sample's offset by walking from a remembered position.
 * Assign and FitTo change what that position refers to and so reset it, while Append only grows
 * the tail and leaves it valid.
 */
#include "common/isoread/composition_offsets.h"

void CompositionOffsets::Assign(std::vector<Run> runs) {
  m_runs = std::move(runs);
  m_sampleCount = 0;
  for (const Run& run : m_runs) m_sampleCount += run.count;
  m_last = {};
}

void CompositionOffsets::FitTo(uint32_t count) {
  // Trims from the back: runs of 3 and 4 samples fitted to 5 become 3 and 2.
  while (m_sampleCount > count) {
    const uint64_t excess = std::min<uint64_t>(m_sampleCount - count, m_runs.back().count);
    m_runs.back().count -= static_cast<uint32_t>(excess);
    m_sampleCount -= excess;
    if (m_runs.back().count == 0) m_runs.pop_back();
  }
  if (m_sampleCount < count) m_runs.push_back({static_cast<uint32_t>(count - m_sampleCount), 0});
  m_sampleCount = count;
  m_last = {};
}

void CompositionOffsets::Append(int64_t offset) {
  if (!m_runs.empty() && m_runs.back().offset == offset && m_runs.back().count < UINT32_MAX) {
    ++m_runs.back().count;
  } else {
    m_runs.push_back({1, offset});
  }
  ++m_sampleCount;
}

int64_t CompositionOffsets::Find(int64_t sample) {
  // This bound keeps the walks below inside the runs. With runs of 3 and 2 samples, sample 4 steps
  // over the first and lands in the second.
  if (sample < 0 || static_cast<uint64_t>(sample) >= m_sampleCount) return 0;
  const auto wanted = static_cast<uint64_t>(sample);
  auto& run = m_last.run;
  auto& firstSample = m_last.firstSample;
  while (wanted < firstSample) firstSample -= m_runs[--run].count;
  while (wanted - firstSample >= m_runs[run].count) firstSample += m_runs[run++].count;
  return m_runs[run].offset;
}

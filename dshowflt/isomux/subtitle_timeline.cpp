#include "isomux/subtitle_timeline.h"

#include "basemux/sample_queue.h"
#include "common/result.h"
#include "common/saturating.h"
#include "isomux/timescale.h"

namespace {

constexpr uint8_t kEmptyText[] = {0, 0};

// Just below the longest delta at the subtitles' million ticks a second: about 36 minutes.
constexpr REFERENCE_TIME kLongestSample = 2'147 * kUnitsPerSecond;
constexpr uint64_t kLongestGap = 65'536 * kLongestSample;

// Covers a stretch of time with as many copies of a sample as it takes.
HRESULT Cover(CBaseMuxSampleQueue& queue, ByteView sample, REFERENCE_TIME from, REFERENCE_TIME to) {
  const auto size = static_cast<uint32_t>(sample.size());
  while (from < to) {
    const REFERENCE_TIME stop = std::min(to, SaturatingAdd(from, kLongestSample));
    RETURN_IF_FAILED(
        queue.AddSampleData(sample, from, stop, kNodeSyncPoint | kNodeTimeValid, size, size, 0));
    from = stop;
  }
  return S_OK;
}

}  // namespace

HRESULT CSubtitleTimeline::LeadUpTo(CBaseMuxSampleQueue& queue, std::optional<REFERENCE_TIME> start,
                                    std::optional<REFERENCE_TIME> stop, ByteView text,
                                    ByteView* sample) {
  if (start && m_lastStart) RETURN_IF_FAILED(FillUntil(queue, *start));
  m_lastStart = start;
  m_lastStop = start && stop ? std::max(*start, *stop) : INT64_MAX;
  m_lastSample = kEmptyText;
  RETURN_IF_FAILED(m_converter.Convert(text, &m_lastSample));
  *sample = m_lastSample;
  return S_OK;
}

HRESULT CSubtitleTimeline::Finish(CBaseMuxSampleQueue& queue) {
  if (!m_lastStart || TimeBetween(*m_lastStart, m_lastStop) > kLongestGap) return S_OK;
  return FillUntil(queue, m_lastStop);
}

HRESULT CSubtitleTimeline::FillUntil(CBaseMuxSampleQueue& queue, REFERENCE_TIME start) {
  if (TimeBetween(*m_lastStart, start) > kLongestGap) return E_INVALIDARG;
  // The last text is repeated if it is to stay for longer than one sample can.
  RETURN_IF_FAILED(Cover(queue, m_lastSample, SaturatingAdd(*m_lastStart, kLongestSample),
                         std::min(m_lastStop, start)));
  return Cover(queue, kEmptyText, m_lastStop, start);
}

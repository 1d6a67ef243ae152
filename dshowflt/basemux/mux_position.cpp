/*
 * Keeps the last known times under a lock held just long enough to copy or replace them, so that
 * position queries can go upstream with a copy.
 */
#include "basemux/mux_position.h"

HRESULT CMuxPosPassThru::GetMediaTime(LONGLONG* start, LONGLONG* stop) {
  const auto times = GetTimes();
  if (!times) return E_FAIL;
  const auto convert = [this](REFERENCE_TIME time, LONGLONG* out) {
    return !out || SUCCEEDED(ConvertTimeFormat(out, nullptr, time, &TIME_FORMAT_MEDIA_TIME));
  };
  // Both values convert or neither does: if the stop fails after the start was converted, the raw
  // times overwrite it, so the two never differ in format.
  if (convert(times->start, start) && convert(times->stop, stop)) return S_OK;
  if (start) *start = times->start;
  if (stop) *stop = times->stop;
  return S_OK;
}

void CMuxPosPassThru::RegisterSample(IMediaSample* sample) {
  Times times;
  if (SUCCEEDED(sample->GetTime(&times.start, &times.stop))) SetTimes(times);
}

void CMuxPosPassThru::RegisterEndOfStream() {
  LONGLONG stop = 0;
  if (!GetTimes() || FAILED(GetStopPosition(&stop))) return;
  CAutoLock lock(&m_timesLock);
  if (m_times) m_times = Times{stop, stop};  // unless a flush came in between
}

std::optional<CMuxPosPassThru::Times> CMuxPosPassThru::GetTimes() {
  CAutoLock lock(&m_timesLock);
  return m_times;
}

void CMuxPosPassThru::SetTimes(std::optional<Times> times) {
  CAutoLock lock(&m_timesLock);
  m_times = times;
}

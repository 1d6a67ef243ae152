/*
 * Links a connected pin to the filter and to its own queue. Connection steps go to both the base
 * pin and the filter's hooks, with the pin's index. Receive runs under the streaming lock, works
 * out the sample's times and passes it to the filter, which does the queueing.
 */
#include "basemux/mux_input_pin.h"

#include <algorithm>

#include "basemux/base_mux.h"
#include "basemux/byte_timing.h"
#include "common/graph/upstream_search.h"
#include "common/result.h"
#include "common/saturating.h"

CBaseMuxInputPin::CBaseMuxInputPin(CBaseMux* mux, WideStringView name, int index)
    : CBaseInputPin(*mux, name), CBaseMuxSampleQueueParent(mux), m_index(index) {}

HRESULT CBaseMuxInputPin::Active() {
  RETURN_IF_FAILED(CBaseMuxSampleQueueParent::Reset());
  return CBaseInputPin::Active();
}

HRESULT CBaseMuxInputPin::Inactive() {
  Queue().Clear();
  return CBaseInputPin::Inactive();
}

HRESULT CBaseMuxInputPin::CheckMediaType(const AM_MEDIA_TYPE& type) {
  return m_mux->CheckMediaType(m_index, type);
}

HRESULT CBaseMuxInputPin::SetMediaType(const AM_MEDIA_TYPE& type) {
  RETURN_IF_FAILED(CBaseInputPin::SetMediaType(type));
  // Cleared first, so that a rotation found for an earlier type does not linger.
  m_rotation = 0;
  // Most sources know of no rotation, but a search that ran out of memory may have missed one.
  if (type.majortype == MEDIATYPE_Video &&
      FindUpstreamInterface(this, &m_rotation) == E_OUTOFMEMORY)
    return E_OUTOFMEMORY;
  return m_mux->SetMediaType(m_index, type);
}

HRESULT CBaseMuxInputPin::CheckConnect(IPin* peer) {
  RETURN_IF_FAILED(m_mux->CheckConnect(m_index, peer));
  return CBaseInputPin::CheckConnect(peer);
}

HRESULT CBaseMuxInputPin::BreakConnect() {
  m_mux->BreakConnect(m_index);  // the filter cannot refuse
  return CBaseInputPin::BreakConnect();
}

HRESULT CBaseMuxInputPin::CompleteConnect(IPin* peer) {
  RETURN_IF_FAILED(CBaseInputPin::CompleteConnect(peer));
  return m_mux->CompleteConnect(m_index, peer);
}

STDMETHODIMP CBaseMuxInputPin::EndFlush() {
  RETURN_IF_FAILED(CBaseInputPin::EndFlush());
  return m_mux->OnEndFlush(m_index);
}

STDMETHODIMP CBaseMuxInputPin::Receive(IMediaSample* sample) {
  CAutoLock lock(m_mux->StreamingLock());
  // Samples after the end are dropped, yet answered with success.
  if (HasEnded()) return S_OK;
  // S_FALSE turns the sample away during a flush.
  if (const HRESULT hr = CBaseInputPin::Receive(sample); hr != S_OK) return hr;

  // A sample without a start time follows on from the last: after a stop at 400 it starts at 400.
  const REFERENCE_TIME start = SampleProps().start.value_or(GetLastStop());
  const REFERENCE_TIME stop = StopOfSample(start);
  BeginSample(start);
  const HRESULT hr = m_mux->ReceiveSample(m_index, sample);
  // One failure makes all input pins refuse samples, not just this one.
  if (FAILED(hr)) m_mux->SetRunTimeError(true);
  // BeginSample had set the last stop to this sample's start, which is what ReceiveSample sees;
  // only now does it move to the end.
  SetLastStop(stop);
  return hr;
}

REFERENCE_TIME CBaseMuxInputPin::StopOfSample(REFERENCE_TIME start) const {
  const SampleProperties& sample = SampleProps();
  if (sample.stop) return *sample.stop;
  // Audio of 16000 bytes at 32000 bytes per second lasts 0.5 s. With no rate known, the sample
  // stops where it starts.
  const auto duration = DurationOfBytes(CurrentMediaType(), std::max<LONG>(sample.length, 0));
  return SaturatingAdd(start, duration.value_or(0));
}

/*
 * Carries the state that inputs share through one stream: Reset hands the queue the current media
 * type and reopens the input, and EndStream closes it.
 */
#include "basemux/mux_input.h"

#include "basemux/base_mux.h"

CBaseMuxSampleQueueParent::CBaseMuxSampleQueueParent(CBaseMux* mux)
    : m_mux(mux), m_queue(this, &mux->SampleStore()) {}

void CBaseMuxSampleQueueParent::BeginSample(REFERENCE_TIME start) {
  SetLastStop(start);
  m_queue.SetNextStart(start);
}

HRESULT CBaseMuxSampleQueueParent::Reset() {
  m_queue.SetMediaType(GetMediaType());
  SetLastStop(0);
  m_ended = false;
  return m_queue.Reset();
}

HRESULT CBaseMuxSampleQueueParent::Clear() {
  m_queue.Clear();
  return S_OK;
}

HRESULT CBaseMuxSampleQueueParent::EndStream() {
  CAutoLock lock(m_mux->StreamingLock());
  // The exchange lets only the first end since a reset reach the filter.
  return m_ended.exchange(true) ? S_OK : m_mux->CheckEndOfStream();
}

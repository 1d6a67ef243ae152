// The life of the filter: its states, the end of its stream and its position.
#include "basemux/base_mux.h"

#include "common/result.h"
#include "common/trace.h"

CBaseMux::CBaseMux(IUnknown* outer, REFCLSID clsid, HRESULT* result, int inputs, int outputs,
                   int maxInputs, int maxOutputs, int64_t memoryLimit)
    : CBaseFilter(outer, clsid), m_store(memoryLimit) {
  HRESULT hr = m_inputs.Init(inputs, maxInputs);
  if (SUCCEEDED(hr)) hr = m_outputs.Init(outputs, maxOutputs);
  if (FAILED(hr)) *result = hr;
}

STDMETHODIMP CBaseMux::NonDelegatingQueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (iid == IID_IMediaSeeking || iid == IID_IMediaPosition) {
    return QueryPositionInterface(iid, object);
  }
  return CBaseFilter::NonDelegatingQueryInterface(iid, object);
}

HRESULT CBaseMux::QueryPositionInterface(REFIID iid, void** object) {
  CAutoLock lock(&m_pinArrayLock);
  if (!m_ownedPosition) {
    CBaseMuxInputPin* pin = GetInputPin(0);
    // Without an input there is nothing upstream to seek.
    if (!pin) return GetInputCount() > 0 ? E_OUTOFMEMORY : E_NOINTERFACE;
    m_ownedPosition = TryMakeUnique<CMuxPosPassThru>(GetOwner(), pin);
    if (!m_ownedPosition) return E_OUTOFMEMORY;
    m_position = m_ownedPosition.get();
  }
  return m_ownedPosition->NonDelegatingQueryInterface(iid, object);
}

STDMETHODIMP CBaseMux::Pause() {
  CAutoLock filterLock(FilterLock());
  if (State() == State_Paused) return S_OK;
  HRESULT hr = S_OK;
  {
    CAutoLock streamingLock(&m_streamingLock);
    if (State() == State_Running) return CBaseFilter::Pause();
    RETURN_IF_FAILED(StartStream());
    hr = CBaseFilter::Pause();
    if (FAILED(hr)) m_streamOpen = false;
  }
  // The filter stays stopped, so no Stop will come to undo the start.
  if (FAILED(hr)) StopStreaming();
  return hr;
}

HRESULT CBaseMux::StartStream() {
  for (int index = 0; index < GetInputCount(); ++index) {
    CBaseMuxInputPin* pin = GetInputPin(index);
    RETURN_IF_FAILED(pin ? pin->Active() : E_OUTOFMEMORY);
  }
  for (const auto& input : m_altInputs) RETURN_IF_FAILED(input->Reset());
  m_streamOpen = true;
  const HRESULT hr = StartStreaming();
  if (FAILED(hr)) m_streamOpen = false;
  return hr;
}

STDMETHODIMP CBaseMux::Stop() {
  CAutoLock filterLock(FilterLock());
  const FILTER_STATE state = State();
  if (state == State_Stopped) return S_OK;
  {
    CAutoLock streamingLock(&m_streamingLock);
    TRACE("\nCBaseMux::Stop(): Sending EndOfStream to all pins");
    SetState(State_Stopped);
    EndAllInputs();
    SetState(state);
    m_streamOpen = false;
    for (const auto& input : m_altInputs) input->Clear();
    CBaseFilter::Stop();  // enters the stopped state even if a pin fails
  }
  if (FAILED(StopStreaming())) {
    SetState(state);
  } else if (CMuxPosPassThru* position = m_position) {
    position->ResetMediaTime();
  }
  return S_OK;
}

// A filter that fails to finish its output reports that to the graph: stopping cannot fail.
void CBaseMux::EndAllInputs() {
  for (const auto& input : m_altInputs) input->EndOfStream();
  for (CBaseMuxInputPin* pin : ConnectedInputPins()) pin->EndOfStream();
}

HRESULT CBaseMux::CheckEndOfStream() {
  if (!m_streamOpen) return S_OK;
  bool allEnded = true;
  ForEachActiveInput([&](const CBaseMuxSampleQueueParent& input) { allEnded &= input.HasEnded(); });
  if (!allEnded) return S_OK;
  m_streamOpen = false;
  if (CMuxPosPassThru* position = m_position) position->RegisterEndOfStream();
  return DeliverEndOfStream();
}

HRESULT CBaseMux::DeliverEndOfStream() {
  // A peer that has stopped already refuses this, and has lost nothing by it.
  for (CBaseMuxOutputPin* pin : m_outputs.Connected()) pin->DeliverEndOfStream();
  return S_OK;
}

HRESULT CBaseMux::ReceiveSample(int index, IMediaSample* sample) {
  CMuxPosPassThru* position = m_position;
  if (position && index == 0) position->RegisterSample(sample);
  return S_OK;
}

HRESULT CBaseMux::OnEndFlush(int index) {
  CMuxPosPassThru* position = m_position;
  if (position && index == 0) position->ResetMediaTime();
  return S_OK;
}

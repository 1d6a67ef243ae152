#include "baseclasses/base_filter.h"

#include <algorithm>

#include "baseclasses/base_pin.h"
#include "baseclasses/enumerators.h"
#include "common/result.h"
#include "common/trace.h"
#include "common/trace_text.h"

STDMETHODIMP CBaseFilter::NonDelegatingQueryInterface(REFIID riid, void** object) {
  if (riid == IID_IBaseFilter || riid == IID_IMediaFilter || riid == IID_IPersist) {
    return GetInterface<IBaseFilter>(this, object);
  }
  return CUnknown::NonDelegatingQueryInterface(riid, object);
}

STDMETHODIMP CBaseFilter::GetClassID(CLSID* clsid) {
  if (!clsid) return E_POINTER;
  *clsid = m_clsid;
  return S_OK;
}

STDMETHODIMP CBaseFilter::Stop() {
  const CAutoLock lock(&m_filterLock);
  if (m_state.exchange(State_Stopped) == State_Stopped) return S_OK;
  return DeactivatePins(GetPinCount());
}

STDMETHODIMP CBaseFilter::Pause() {
  const CAutoLock lock(&m_filterLock);
  if (IsStopped()) RETURN_IF_FAILED(ActivatePins());
  m_state = State_Paused;
  return S_OK;
}

STDMETHODIMP CBaseFilter::Run(REFERENCE_TIME /*start*/) {
  const CAutoLock lock(&m_filterLock);
  if (IsStopped()) RETURN_IF_FAILED(Pause());
  m_state = State_Running;
  return S_OK;
}

HRESULT CBaseFilter::ActivatePins() {
  for (int i = 0; i < GetPinCount(); ++i) {
    CBasePin* pin = GetPin(i);
    const HRESULT hr = pin && pin->IsConnected() ? pin->Active() : S_OK;
    if (FAILED(hr)) {
      DeactivatePins(i);
      return hr;
    }
  }
  return S_OK;
}

HRESULT CBaseFilter::DeactivatePins(int count) {
  HRESULT result = S_OK;
  for (int i = 0; i < count; ++i) {
    CBasePin* pin = GetPin(i);
    KeepFirstFailure(&result, pin && pin->IsConnected() ? pin->Inactive() : S_OK);
  }
  return result;
}

STDMETHODIMP CBaseFilter::GetState(DWORD /*timeout*/, FILTER_STATE* state) {
  if (!state) return E_POINTER;
  *state = m_state;
  return S_OK;
}

STDMETHODIMP CBaseFilter::SetSyncSource(IReferenceClock* clock) {
  ComPtr<IReferenceClock> other(clock);
  const CAutoLock lock(&m_graphLock);
  std::swap(m_clock, other);
  return S_OK;
}

STDMETHODIMP CBaseFilter::GetSyncSource(IReferenceClock** clock) {
  if (!clock) return E_POINTER;
  const CAutoLock lock(&m_graphLock);
  *clock = ComPtr(m_clock).Detach();
  return S_OK;
}

STDMETHODIMP CBaseFilter::EnumPins(IEnumPins** pins) { return CreatePinEnumerator(*this, pins); }

STDMETHODIMP CBaseFilter::FindPin(LPCWSTR id, IPin** pin) {
  if (!id || !pin) return E_POINTER;
  *pin = nullptr;
  for (int i = 0; i < GetPinCount(); ++i) {
    CBasePin* candidate = GetPin(i);
    if (!candidate) return E_OUTOFMEMORY;
    if (candidate->Name() == id) {
      *pin = ComPtr<IPin>(candidate).Detach();
      return S_OK;
    }
  }
  return VFW_E_NOT_FOUND;
}

STDMETHODIMP CBaseFilter::QueryFilterInfo(FILTER_INFO* info) {
  if (!info) return E_POINTER;
  const GraphMembership membership = Membership();
  std::ranges::copy(membership.name, info->achName);
  info->pGraph = ComPtr(membership.graph).Detach();
  return S_OK;
}

STDMETHODIMP CBaseFilter::JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) {
  GraphMembership membership{graph, ComQuery<IMediaEventSink>(graph).Get()};
  if (name) WideStringView(name).copy(membership.name, MAX_FILTER_NAME - 1);
  const CAutoLock lock(&m_graphLock);
  m_membership = membership;
  return S_OK;
}

CBaseFilter::GraphMembership CBaseFilter::Membership() const {
  const CAutoLock lock(&m_graphLock);
  return m_membership;
}

HRESULT CBaseFilter::NotifyEvent(LONG code, LONG_PTR first, LONG_PTR second) {
  IMediaEventSink* events = Membership().events;
  return events ? events->Notify(code, first, second) : E_NOTIMPL;
}

HRESULT CBaseFilter::OnError(HRESULT hr) {
  return m_pendingError.Take(hr, [this](HRESULT error) { NotifyGraphOfError(error); });
}

HRESULT CBaseFilter::NotifyGraphOfError(HRESULT hr) {
  if (!m_notifiesErrors) return hr;
  const GraphMembership membership = Membership();
  TRACE("\n\n### NotifyGraphOfError(%p, %S): hr=%s\n", this,
        membership.name[0] ? membership.name : OLESTR("NULL"), TraceHr(hr));
  NotifyEvent(EC_ERRORABORT, hr, 0);
  return hr;
}

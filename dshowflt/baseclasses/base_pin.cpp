#include "baseclasses/base_pin.h"

#include <algorithm>

#include "baseclasses/enumerators.h"

namespace {

// Pins refuse a type in many vague ways, for which a graph builder knows one code. A failure that
// says more than that is kept.
HRESULT AsTypeRefusal(HRESULT hr) {
  return SUCCEEDED(hr) || hr == E_FAIL || hr == E_INVALIDARG ? VFW_E_TYPE_NOT_ACCEPTED : hr;
}

}  // namespace

CBasePin::CBasePin(CBaseFilter& filter, WideStringView name, PIN_DIRECTION direction)
    : m_filter(filter), m_direction(direction) {
  name.copy(m_name, MAX_PIN_NAME - 1);
}

STDMETHODIMP CBasePin::NonDelegatingQueryInterface(REFIID riid, void** object) {
  if (riid == IID_IPin) return GetInterface<IPin>(this, object);
  if (riid == IID_IQualityControl) return GetInterface<IQualityControl>(this, object);
  return CUnknown::NonDelegatingQueryInterface(riid, object);
}

HRESULT CBasePin::CheckFreeToConnect() const {
  if (IsConnected()) return VFW_E_ALREADY_CONNECTED;
  return m_filter.IsStopped() ? S_OK : VFW_E_NOT_STOPPED;
}

HRESULT CBasePin::BeginConnection(IPin* peer, const AM_MEDIA_TYPE& type) {
  RETURN_IF_FAILED(CheckConnect(peer));
  if (const HRESULT hr = CheckMediaType(type); hr != S_OK) return AsTypeRefusal(hr);
  {
    const CAutoLock lock(&m_connectionLock);
    m_peerReference = peer;
    m_peer = peer;
  }
  return SetMediaType(type);
}

void CBasePin::AbandonConnection() {
  BreakConnect();
  // Both are let go outside the lock, since that may run another object's code.
  ComPtr<IPin> peer;
  CMediaType type;
  const CAutoLock lock(&m_connectionLock);
  m_peer = nullptr;
  std::swap(m_peerReference, peer);
  std::swap(m_mediaType, type);
}

HRESULT CBasePin::CheckConnect(IPin* peer) {
  PIN_DIRECTION direction;
  RETURN_IF_FAILED(peer->QueryDirection(&direction));
  return direction == m_direction ? VFW_E_INVALID_DIRECTION : S_OK;
}

HRESULT CBasePin::SetMediaType(const AM_MEDIA_TYPE& type) {
  CMediaType other;
  RETURN_IF_FAILED(other.Set(type));
  const CAutoLock lock(&m_connectionLock);
  std::swap(m_mediaType, other);
  return S_OK;
}

HRESULT CBasePin::GetMediaType(int /*position*/, CMediaType* /*type*/) {
  return VFW_S_NO_MORE_ITEMS;
}

HRESULT CBasePin::Inactive() {
  SetRunTimeError(false);
  return S_OK;
}

STDMETHODIMP CBasePin::Disconnect() {
  const CAutoLock lock(m_filter.FilterLock());
  if (!m_filter.IsStopped()) return VFW_E_NOT_STOPPED;
  if (!IsConnected()) return S_FALSE;
  AbandonConnection();
  return S_OK;
}

STDMETHODIMP CBasePin::ConnectedTo(IPin** peer) {
  if (!peer) return E_POINTER;
  const CAutoLock lock(&m_connectionLock);
  *peer = ComPtr(m_peerReference).Detach();
  return *peer ? S_OK : VFW_E_NOT_CONNECTED;
}

STDMETHODIMP CBasePin::ConnectionMediaType(AM_MEDIA_TYPE* type) {
  if (!type) return E_POINTER;
  *type = {};
  const CAutoLock lock(&m_connectionLock);
  return IsConnected() ? CopyMediaType(type, &m_mediaType) : VFW_E_NOT_CONNECTED;
}

STDMETHODIMP CBasePin::QueryPinInfo(PIN_INFO* info) {
  if (!info) return E_POINTER;
  info->pFilter = ComPtr<IBaseFilter>(&m_filter).Detach();
  info->dir = m_direction;
  std::ranges::copy(m_name, info->achName);
  return S_OK;
}

STDMETHODIMP CBasePin::QueryDirection(PIN_DIRECTION* direction) {
  if (!direction) return E_POINTER;
  *direction = m_direction;
  return S_OK;
}

STDMETHODIMP CBasePin::QueryId(LPWSTR* id) {
  if (!id) return E_POINTER;
  *id = CopyToTaskMemory(m_name).release();
  return *id ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CBasePin::QueryAccept(const AM_MEDIA_TYPE* type) {
  if (!type) return E_POINTER;
  return CheckMediaType(*type) == S_OK ? S_OK : S_FALSE;
}

STDMETHODIMP CBasePin::EnumMediaTypes(IEnumMediaTypes** types) {
  return CreateMediaTypeEnumerator(*this, types);
}

STDMETHODIMP CBasePin::QueryInternalConnections(IPin** /*pins*/, ULONG* /*count*/) {
  return E_NOTIMPL;
}

STDMETHODIMP CBasePin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
  const CAutoLock lock(&m_connectionLock);
  m_segment = {start, stop, rate};
  SetRunTimeError(false);
  return S_OK;
}

CBasePin::Segment CBasePin::CurrentSegment() const {
  const CAutoLock lock(&m_connectionLock);
  return m_segment;
}

STDMETHODIMP CBasePin::Notify(IBaseFilter* sender, Quality quality) {
  IQualityControl* sink = m_qualitySink;
  return sink ? sink->Notify(sender, quality) : E_NOTIMPL;
}

STDMETHODIMP CBasePin::SetSink(IQualityControl* sink) {
  m_qualitySink = sink;
  return S_OK;
}

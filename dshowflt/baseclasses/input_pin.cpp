#include "baseclasses/input_pin.h"

STDMETHODIMP CBaseInputPin::NonDelegatingQueryInterface(REFIID riid, void** object) {
  if (riid == IID_IMemInputPin) return GetInterface<IMemInputPin>(this, object);
  return CBasePin::NonDelegatingQueryInterface(riid, object);
}

STDMETHODIMP CBaseInputPin::Connect(IPin* /*receiver*/, const AM_MEDIA_TYPE* /*type*/) {
  return VFW_E_INVALID_DIRECTION;
}

STDMETHODIMP CBaseInputPin::ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) {
  if (!connector || !type) return E_POINTER;
  const CAutoLock lock(Filter().FilterLock());
  RETURN_IF_FAILED(CheckFreeToConnect());
  HRESULT hr = BeginConnection(connector, *type);
  if (SUCCEEDED(hr)) hr = CompleteConnect(connector);
  if (SUCCEEDED(hr)) return S_OK;
  AbandonConnection();
  return hr;
}

HRESULT CBaseInputPin::BreakConnect() {
  if (m_allocator) m_allocator->Decommit();
  m_allocator.Reset();
  return CBasePin::BreakConnect();
}

HRESULT CBaseInputPin::Inactive() {
  m_flushing = false;
  RETURN_IF_FAILED(CBasePin::Inactive());
  return m_allocator ? m_allocator->Decommit() : S_OK;
}

STDMETHODIMP CBaseInputPin::BeginFlush() {
  m_flushing = true;
  return S_OK;
}

STDMETHODIMP CBaseInputPin::EndFlush() {
  SetRunTimeError(false);
  m_flushing = false;
  return S_OK;
}

STDMETHODIMP CBaseInputPin::GetAllocator(IMemAllocator** allocator) {
  if (!allocator) return E_POINTER;
  *allocator = nullptr;
  const CAutoLock lock(Filter().FilterLock());
  if (!m_allocator) RETURN_IF_FAILED(m_allocator.CreateInstance(CLSID_MemoryAllocator));
  *allocator = ComPtr(m_allocator).Detach();
  return S_OK;
}

STDMETHODIMP CBaseInputPin::NotifyAllocator(IMemAllocator* allocator, BOOL /*readOnly*/) {
  if (!allocator) return E_POINTER;
  const CAutoLock lock(Filter().FilterLock());
  m_allocator = allocator;
  return S_OK;
}

STDMETHODIMP CBaseInputPin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES* /*properties*/) {
  return E_NOTIMPL;
}

HRESULT CBaseInputPin::CheckStreaming() const {
  if (!IsConnected()) return VFW_E_NOT_CONNECTED;
  if (Filter().IsStopped()) return VFW_E_WRONG_STATE;
  if (IsFlushing()) return S_FALSE;
  return HasRunTimeError() ? VFW_E_RUNTIME_ERROR : S_OK;
}

STDMETHODIMP CBaseInputPin::Receive(IMediaSample* sample) {
  if (!sample) return E_POINTER;
  const HRESULT streaming = CheckStreaming();
  RETURN_IF_FAILED(streaming);
  ReadProperties(*sample);
  return streaming == S_OK ? CheckTypeChange(*sample) : streaming;
}

void CBaseInputPin::ReadProperties(IMediaSample& sample) {
  REFERENCE_TIME start = 0;
  REFERENCE_TIME stop = 0;
  const HRESULT timed = sample.GetTime(&start, &stop);
  m_sample.start = SUCCEEDED(timed) ? std::optional(start) : std::nullopt;
  m_sample.stop = timed == S_OK ? std::optional(stop) : std::nullopt;
  m_sample.length = sample.GetActualDataLength();
}

HRESULT CBaseInputPin::CheckTypeChange(IMediaSample& sample) {
  AM_MEDIA_TYPE* attached = nullptr;
  RETURN_IF_FAILED(sample.GetMediaType(&attached));
  const MediaTypePtr type(attached);
  if (!type || CheckMediaType(*type) == S_OK) return S_OK;

  // Ending the stream lets the filter finish what it has received so far.
  SetRunTimeError(true);
  EndOfStream();
  Filter().NotifyGraphOfError(VFW_E_TYPE_NOT_ACCEPTED);
  return VFW_E_INVALIDMEDIATYPE;
}

STDMETHODIMP CBaseInputPin::ReceiveMultiple(IMediaSample** samples, LONG count, LONG* processed) {
  if (!samples || !processed) return E_POINTER;
  for (*processed = 0; *processed < count; ++*processed) {
    if (const HRESULT hr = Receive(samples[*processed]); hr != S_OK) return hr;
  }
  return S_OK;
}

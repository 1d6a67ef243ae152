#include "baseclasses/output_pin.h"

namespace {

// Whether there is no point in trying a further type.
bool EndsNegotiation(HRESULT hr) { return SUCCEEDED(hr) || hr == E_OUTOFMEMORY; }

// Of all that went wrong, the first failure that is more than a refused type tells the most.
HRESULT MoreTelling(HRESULT earlier, HRESULT later) {
  const bool isRefusal = later == VFW_E_TYPE_NOT_ACCEPTED || later == E_FAIL;
  return earlier != VFW_E_NO_ACCEPTABLE_TYPES || isRefusal ? earlier : later;
}

}  // namespace

STDMETHODIMP CBaseOutputPin::Connect(IPin* receiver, const AM_MEDIA_TYPE* type) {
  if (!receiver) return E_POINTER;
  const CAutoLock lock(Filter().FilterLock());
  RETURN_IF_FAILED(CheckFreeToConnect());

  CMediaType wanted;
  if (type) RETURN_IF_FAILED(wanted.Set(*type));
  if (!wanted.IsPartiallySpecified()) return TryType(receiver, wanted);

  const HRESULT theirs = TryProposals(receiver, receiver, wanted);
  if (EndsNegotiation(theirs)) return theirs;
  const HRESULT ours = TryProposals(this, receiver, wanted);
  return EndsNegotiation(ours) ? ours : MoreTelling(ours, theirs);
}

HRESULT CBaseOutputPin::TryProposals(IPin* proposer, IPin* receiver, const AM_MEDIA_TYPE& wanted) {
  HRESULT failure = VFW_E_NO_ACCEPTABLE_TYPES;
  ComPtr<IEnumMediaTypes> proposals;
  HRESULT listed = proposer->EnumMediaTypes(proposals.Put());
  while (listed == S_OK) {
    AM_MEDIA_TYPE* next = nullptr;
    ULONG fetched = 0;
    listed = proposals->Next(1, &next, &fetched);
    if (listed != S_OK) break;
    CMediaType type;
    RETURN_IF_FAILED(type.Set(*MediaTypePtr(next)));
    if (!type.MatchesPartial(wanted)) continue;
    const HRESULT hr = TryType(receiver, type);
    if (EndsNegotiation(hr)) return hr;
    failure = MoreTelling(failure, hr);
  }
  // A pin that cannot list types just has none to propose.
  return listed == E_OUTOFMEMORY ? listed : failure;
}

HRESULT CBaseOutputPin::TryType(IPin* receiver, const AM_MEDIA_TYPE& type) {
  HRESULT hr = BeginConnection(receiver, type);
  if (SUCCEEDED(hr)) hr = receiver->ReceiveConnection(this, &type);
  if (SUCCEEDED(hr)) {
    hr = CompleteConnect(receiver);
    if (SUCCEEDED(hr)) return S_OK;
    receiver->Disconnect();
  }
  AbandonConnection();
  return hr;
}

STDMETHODIMP CBaseOutputPin::ReceiveConnection(IPin* /*connector*/, const AM_MEDIA_TYPE* /*type*/) {
  return VFW_E_INVALID_DIRECTION;
}

HRESULT CBaseOutputPin::CheckConnect(IPin* peer) {
  RETURN_IF_FAILED(CBasePin::CheckConnect(peer));
  return m_input.QueryFrom(peer);
}

HRESULT CBaseOutputPin::CompleteConnect(IPin* /*peer*/) {
  ComPtr<IMemAllocator> allocator;
  if (SUCCEEDED(m_input->GetAllocator(allocator.Put())) && allocator &&
      SUCCEEDED(TryAllocator(allocator))) {
    return S_OK;
  }
  RETURN_IF_FAILED(allocator.CreateInstance(CLSID_MemoryAllocator));
  return TryAllocator(allocator);
}

HRESULT CBaseOutputPin::TryAllocator(const ComPtr<IMemAllocator>& allocator) {
  ALLOCATOR_PROPERTIES properties{};
  if (FAILED(m_input->GetAllocatorRequirements(&properties))) properties = {};
  if (properties.cbAlign == 0) properties.cbAlign = 1;
  RETURN_IF_FAILED(DecideBufferSize(allocator.Get(), &properties));
  RETURN_IF_FAILED(m_input->NotifyAllocator(allocator.Get(), FALSE));
  m_allocator = allocator;
  return S_OK;
}

HRESULT CBaseOutputPin::BreakConnect() {
  if (m_allocator) m_allocator->Decommit();
  m_allocator.Reset();
  m_input.Reset();
  return CBasePin::BreakConnect();
}

HRESULT CBaseOutputPin::Active() {
  return m_allocator ? m_allocator->Commit() : VFW_E_NO_ALLOCATOR;
}

HRESULT CBaseOutputPin::Inactive() {
  RETURN_IF_FAILED(CBasePin::Inactive());
  return m_allocator ? m_allocator->Decommit() : S_OK;
}

HRESULT CBaseOutputPin::GetDeliveryBuffer(IMediaSample** sample, REFERENCE_TIME* start,
                                          REFERENCE_TIME* stop, DWORD flags) {
  return m_allocator ? m_allocator->GetBuffer(sample, start, stop, flags) : VFW_E_NO_ALLOCATOR;
}

HRESULT CBaseOutputPin::Deliver(IMediaSample* sample) {
  return m_input ? m_input->Receive(sample) : VFW_E_NOT_CONNECTED;
}

HRESULT CBaseOutputPin::DeliverEndOfStream() {
  return IsConnected() ? GetConnected()->EndOfStream() : VFW_E_NOT_CONNECTED;
}

HRESULT CBaseOutputPin::DeliverBeginFlush() {
  return IsConnected() ? GetConnected()->BeginFlush() : VFW_E_NOT_CONNECTED;
}

HRESULT CBaseOutputPin::DeliverEndFlush() {
  return IsConnected() ? GetConnected()->EndFlush() : VFW_E_NOT_CONNECTED;
}

HRESULT CBaseOutputPin::DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
  return IsConnected() ? GetConnected()->NewSegment(start, stop, rate) : VFW_E_NOT_CONNECTED;
}

HRESULT CBaseOutputPin::OnError(HRESULT hr) {
  return m_pendingError.Take(hr, [this](HRESULT error) {
    OutputDebugStringA("\nCBaseOutputPin::OnError - calling NotifyGraphOnError");
    Filter().NotifyGraphOfError(error);
  });
}

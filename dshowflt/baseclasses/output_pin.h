// A pin that pushes samples. It leads the agreement on a media type and on an allocator.
#pragma once

#include "baseclasses/base_pin.h"
#include "baseclasses/pending_error.h"

class CBaseOutputPin : public CBasePin {
 public:
  CBaseOutputPin(CBaseFilter& filter, WideStringView name)
      : CBasePin(filter, name, PINDIR_OUTPUT) {}

  // A complete type is the only one tried. Otherwise the receiver's proposals and then the pin's
  // own are, as far as they agree with what `type` specifies.
  STDMETHODIMP Connect(IPin* receiver, const AM_MEDIA_TYPE* type) override;

  // These are for input pins.
  STDMETHODIMP ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) override;
  STDMETHODIMP EndOfStream() override { return E_UNEXPECTED; }
  STDMETHODIMP BeginFlush() override { return E_UNEXPECTED; }
  STDMETHODIMP EndFlush() override { return E_UNEXPECTED; }

  // Requires IMemInputPin of the peer.
  HRESULT CheckConnect(IPin* peer) override;
  // Settles on the peer's allocator if it has one that will do, and else on one of the pin's own.
  HRESULT CompleteConnect(IPin* peer) override;
  HRESULT BreakConnect() override;
  // Sets the allocator's properties. `properties` arrives holding the peer's wishes.
  virtual HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* properties) = 0;

  // Commit and decommit the allocator.
  HRESULT Active() override;
  HRESULT Inactive() override;

  // Waits for a free buffer. Fails once either end of the connection has stopped.
  HRESULT GetDeliveryBuffer(IMediaSample** sample, REFERENCE_TIME* start = nullptr,
                            REFERENCE_TIME* stop = nullptr, DWORD flags = 0);
  // Each answers what the peer does, or VFW_E_NOT_CONNECTED.
  HRESULT Deliver(IMediaSample* sample);
  HRESULT DeliverEndOfStream();
  HRESULT DeliverBeginFlush();
  HRESULT DeliverEndFlush();
  HRESULT DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);

  // As on the filter, with a record of the pin's own. Reports go through the filter.
  virtual HRESULT SetError(HRESULT hr) { return m_pendingError.RecordForReturn(hr); }
  virtual HRESULT SetAbortError(HRESULT hr) { return m_pendingError.RecordForReport(hr); }
  virtual HRESULT OnError(HRESULT hr);

 private:
  HRESULT TryProposals(IPin* proposer, IPin* receiver, const AM_MEDIA_TYPE& wanted);
  HRESULT TryType(IPin* receiver, const AM_MEDIA_TYPE& type);
  HRESULT TryAllocator(const ComPtr<IMemAllocator>& allocator);

  ComPtr<IMemInputPin> m_input;
  ComPtr<IMemAllocator> m_allocator;
  PendingError m_pendingError;
};

// A pin that samples are pushed to.
#pragma once

#include <atomic>
#include <optional>

#include "baseclasses/base_pin.h"

// What Receive has read from a sample. There is no stop time without a start time.
struct SampleProperties {
  std::optional<REFERENCE_TIME> start;
  std::optional<REFERENCE_TIME> stop;
  LONG length = 0;
};

class CBaseInputPin : public CBasePin, public IMemInputPin {
 public:
  CBaseInputPin(CBaseFilter& filter, WideStringView name) : CBasePin(filter, name, PINDIR_INPUT) {}

  DECLARE_IUNKNOWN
  STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** object) override;

  // Connections are made from the output pin.
  STDMETHODIMP Connect(IPin* receiver, const AM_MEDIA_TYPE* type) override;
  STDMETHODIMP ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) override;
  STDMETHODIMP EndOfStream() override { return S_OK; }
  // Neither takes a lock, so a flush gets through while Receive is blocked.
  STDMETHODIMP BeginFlush() override;
  STDMETHODIMP EndFlush() override;

  // Offers a memory allocator of the pin's own until upstream names the one to use.
  STDMETHODIMP GetAllocator(IMemAllocator** allocator) override;
  STDMETHODIMP NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
  STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties) override;
  // For a derived pin to call first. Answers CheckStreaming and, unless that fails, fills
  // SampleProps. A sample may bring a new media type: the connection's type stays as it is, and if
  // CheckMediaType refuses the new one, the stream ends and the graph is told.
  STDMETHODIMP Receive(IMediaSample* sample) override;
  STDMETHODIMP ReceiveMultiple(IMediaSample** samples, LONG count, LONG* processed) override;
  // S_OK: a derived pin that never waits may say otherwise.
  STDMETHODIMP ReceiveCanBlock() override { return S_OK; }

  HRESULT BreakConnect() override;
  // Decommits the allocator, which wakes an upstream thread that waits for a buffer.
  HRESULT Inactive() override;

  // S_OK when samples are welcome and S_FALSE during a flush; otherwise VFW_E_NOT_CONNECTED,
  // VFW_E_WRONG_STATE or VFW_E_RUNTIME_ERROR.
  HRESULT CheckStreaming() const;
  bool IsFlushing() const { return m_flushing; }

  // For the thread that called Receive.
  const SampleProperties& SampleProps() const { return m_sample; }
  // Not counted; null until one is asked for or named.
  IMemAllocator* Allocator() const { return m_allocator.Get(); }

 private:
  void ReadProperties(IMediaSample& sample);
  HRESULT CheckTypeChange(IMediaSample& sample);

  ComPtr<IMemAllocator> m_allocator;
  std::atomic<bool> m_flushing = false;
  SampleProperties m_sample;
};

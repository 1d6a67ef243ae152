// An input pin of a multiplexer. It leaves every decision to the filter's hooks, and works out the
// times that samples lack.
#pragma once

#include "baseclasses/input_pin.h"
#include "basemux/mux_input.h"

class CBaseMuxInputPin final : public CBaseInputPin, public CBaseMuxSampleQueueParent {
 public:
  CBaseMuxInputPin(CBaseMux* mux, WideStringView name, int index);

  int Index() const { return m_index; }
  // In degrees, as reported upstream of a video connection; 0 when unknown.
  LONG Rotation() const { return m_rotation; }

  // The pin as an input.
  using CBaseInputPin::GetAllocator;
  using CBaseInputPin::GetMediaType;
  const CMediaType& GetMediaType() const override { return CurrentMediaType(); }
  IMemAllocator* GetAllocator() const override { return Allocator(); }
  HRESULT Reset() override { return Active(); }
  HRESULT Clear() override { return Inactive(); }

  HRESULT Active() override;
  HRESULT Inactive() override;
  HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override;
  HRESULT SetMediaType(const AM_MEDIA_TYPE& type) override;
  HRESULT CheckConnect(IPin* peer) override;
  HRESULT BreakConnect() override;
  HRESULT CompleteConnect(IPin* peer) override;

  STDMETHODIMP EndOfStream() override { return EndStream(); }
  STDMETHODIMP EndFlush() override;
  // Samples after the end of the stream are dropped with S_OK.
  STDMETHODIMP Receive(IMediaSample* sample) override;

 private:
  REFERENCE_TIME StopOfSample(REFERENCE_TIME start) const;

  const int m_index;
  LONG m_rotation = 0;
};

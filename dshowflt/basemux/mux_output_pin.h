// An output pin of a multiplexer. It leaves every decision to the filter's hooks.
#pragma once

#include "baseclasses/output_pin.h"
#include "common/com_ptr.h"

class CBaseMux;

class CBaseMuxOutputPin final : public CBaseOutputPin {
 public:
  CBaseMuxOutputPin(CBaseMux* mux, WideStringView name, int outputIndex);

  // The stream of the pin this one is connected to; null when there is none.
  ComPtr<IStream> QueryConnectedStream();

  HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override;
  HRESULT SetMediaType(const AM_MEDIA_TYPE& type) override;
  HRESULT CheckConnect(IPin* peer) override;
  HRESULT BreakConnect() override;
  HRESULT CompleteConnect(IPin* peer) override;
  HRESULT GetMediaType(int position, CMediaType* type) override;
  HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* properties) override;

 private:
  // Outputs follow the inputs, so this rises as inputs are added.
  int Index() const;

  CBaseMux* const m_mux;
  const int m_outputIndex;
};

/*
 * Passes the pin's type, connection and buffer questions to the multiplexer under an index that
 * counts on from its inputs. The index is worked out for each call, because inputs added later
 * push it up. Checking and breaking a connection reach the filter before the base class, while
 * setting a type and completing a connection reach it afterwards, and only if the base class
 * succeeded.
 */
#include "basemux/mux_output_pin.h"

#include "basemux/base_mux.h"
#include "common/result.h"

CBaseMuxOutputPin::CBaseMuxOutputPin(CBaseMux* mux, WideStringView name, int outputIndex)
    : CBaseOutputPin(*mux, name), m_mux(mux), m_outputIndex(outputIndex) {}

// Output 0 answers to 2 while there are 2 inputs, and to 3 once a third is added.
int CBaseMuxOutputPin::Index() const { return m_mux->GetInputCount() + m_outputIndex; }

ComPtr<IStream> CBaseMuxOutputPin::QueryConnectedStream() {
  return ComQuery<IStream>(GetConnected());
}

HRESULT CBaseMuxOutputPin::CheckMediaType(const AM_MEDIA_TYPE& type) {
  return m_mux->CheckMediaType(Index(), type);
}

HRESULT CBaseMuxOutputPin::SetMediaType(const AM_MEDIA_TYPE& type) {
  RETURN_IF_FAILED(CBaseOutputPin::SetMediaType(type));
  return m_mux->SetMediaType(Index(), type);
}

HRESULT CBaseMuxOutputPin::CheckConnect(IPin* peer) {
  RETURN_IF_FAILED(m_mux->CheckConnect(Index(), peer));
  return CBaseOutputPin::CheckConnect(peer);
}

HRESULT CBaseMuxOutputPin::BreakConnect() {
  m_mux->BreakConnect(Index());  // the filter cannot refuse
  return CBaseOutputPin::BreakConnect();
}

HRESULT CBaseMuxOutputPin::CompleteConnect(IPin* peer) {
  RETURN_IF_FAILED(CBaseOutputPin::CompleteConnect(peer));
  return m_mux->CompleteConnect(Index(), peer);
}

HRESULT CBaseMuxOutputPin::GetMediaType(int position, CMediaType* type) {
  return m_mux->GetMediaType(Index(), position, type);
}

HRESULT CBaseMuxOutputPin::DecideBufferSize(IMemAllocator* allocator,
                                            ALLOCATOR_PROPERTIES* properties) {
  return m_mux->DecideBufferSize(Index(), allocator, properties);
}

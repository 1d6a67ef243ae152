/*
 * Hands test data to whatever is connected to the one output pin. Send builds a sample in a buffer
 * from the pin and delivers it on the caller's thread, while the pin's overrides answer connection
 * questions from the type, buffer size and count given at construction. The pin refers back to its
 * source, so a rotation set later shows at once.
 */
#include "support/test_source.h"

#include <algorithm>

#include "support/allocation_faults.h"

TestSource::TestSource(const AM_MEDIA_TYPE& type, LONG bufferSize, LONG bufferCount)
    : CBaseFilter(nullptr, GUID_NULL), m_bufferSize(bufferSize), m_bufferCount(bufferCount) {
  const AllocationFaultPause pause;
  // A constructor cannot return the HRESULT of a failed copy, so it becomes an exception.
  if (FAILED(m_type.Set(type))) throw std::bad_alloc();
}

HRESULT TestSource::Send(ByteView bytes, Time start, Time stop, bool sync) {
  ComPtr<IMediaSample> sample;
  RETURN_IF_FAILED(MakeSample(bytes, start, stop, sync, sample.Put()));
  return m_pin.Deliver(sample.Get());
}

HRESULT TestSource::MakeSample(ByteView bytes, Time start, Time stop, bool sync,
                               IMediaSample** sample) {
  ComPtr<IMediaSample> made;
  BYTE* buffer = nullptr;
  RETURN_IF_FAILED(m_pin.GetDeliveryBuffer(made.Put()));
  RETURN_IF_FAILED(made->GetPointer(&buffer));
  // The length comes before the copy, so that a sample that refuses more than its buffer holds
  // ends the call before anything is written.
  RETURN_IF_FAILED(made->SetActualDataLength(bytes.size()));
  std::ranges::copy(bytes, buffer);
  // A time that is absent goes as null; with both absent the sample carries no time stamps.
  RETURN_IF_FAILED(made->SetTime(start ? &*start : nullptr, stop ? &*stop : nullptr));
  RETURN_IF_FAILED(made->SetSyncPoint(sync));
  *sample = made.Detach();
  return S_OK;
}

HRESULT TestSource::Flush() {
  RETURN_IF_FAILED(m_pin.DeliverBeginFlush());
  return m_pin.DeliverEndFlush();
}

STDMETHODIMP TestSource::Pin::NonDelegatingQueryInterface(REFIID riid, void** object) {
  if (riid == IID_IVideoRotation && m_source.m_rotation) {
    return GetInterface<IVideoRotation>(this, object);
  }
  const HRESULT hr = CBaseOutputPin::NonDelegatingQueryInterface(riid, object);
  // Only E_NOINTERFACE passes the question on to the subclass; other results of the base class
  // stand.
  return hr == E_NOINTERFACE ? m_source.QueryPinInterface(riid, object) : hr;
}

// Needs a rotation: the pin hands out this interface only once one is set.
STDMETHODIMP TestSource::Pin::GetRotation(LONG* degrees) {
  *degrees = *m_source.m_rotation;
  return S_OK;
}

HRESULT TestSource::Pin::CheckMediaType(const AM_MEDIA_TYPE& type) {
  const CMediaType& own = m_source.m_type;
  const bool same = type.majortype == own.majortype && type.subtype == own.subtype &&
                    type.formattype == own.formattype &&
                    std::ranges::equal(FormatBytes(type), FormatBytes(own));
  // S_FALSE refuses the type although it counts as success for SUCCEEDED.
  return same ? S_OK : S_FALSE;
}

HRESULT TestSource::Pin::GetMediaType(int position, CMediaType* type) {
  return position == 0 ? type->Set(m_source.m_type) : VFW_S_NO_MORE_ITEMS;
}

HRESULT TestSource::Pin::DecideBufferSize(IMemAllocator* allocator,
                                          ALLOCATOR_PROPERTIES* properties) {
  properties->cBuffers = m_source.m_bufferCount;
  properties->cbBuffer = m_source.m_bufferSize;
  ALLOCATOR_PROPERTIES actual;
  return allocator->SetProperties(properties, &actual);
}

/*
 * Feeds one track's samples into the filter graph. While connecting, the pin offers the track's
 * one media type and sizes its buffer for the largest sample. While streaming, Advance moves the
 * reader on and sets the due time, then Send copies that same sample into a delivery buffer,
 * rewrites it where the format asks for it and stamps its times. Both take the origin off the
 * times, so it has to be set before the first Advance.
 */
#include "remux/track_pin.h"

#include <algorithm>

TrackPin::TrackPin(CBaseFilter& filter, WideStringView name, ComPtr<InputFile> file, trakBox* track,
                   PinFormat format)
    : CBaseOutputPin(filter, name),
      m_file(std::move(file)),
      m_track(track),
      m_format(std::move(format)),
      m_reader(*m_file, track) {}

STDMETHODIMP TrackPin::NonDelegatingQueryInterface(REFIID riid, void** object) {
  if (riid == IID_IVideoRotation) return GetInterface<IVideoRotation>(this, object);
  return CBaseOutputPin::NonDelegatingQueryInterface(riid, object);
}

STDMETHODIMP TrackPin::GetRotation(LONG* degrees) {
  if (!degrees) return E_POINTER;
  *degrees = m_format.rotation;
  return S_OK;
}

HRESULT TrackPin::GetMediaType(int position, CMediaType* type) {
  return position == 0 ? type->Set(m_format.type) : VFW_S_NO_MORE_ITEMS;
}

HRESULT TrackPin::CheckMediaType(const AM_MEDIA_TYPE& type) {
  return m_format.type.MatchesPartial(type) ? S_OK : S_FALSE;
}

// One buffer is enough: the multiplexer copies a sample before Receive returns.
HRESULT TrackPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* properties) {
  // A sample cannot be longer than the file, so a damaged size table cannot demand a huge buffer.
  const uint64_t largest = std::min<uint64_t>(m_reader.LargestSize(), m_file->Size());
  const uint64_t size = IsText() ? 2 * largest : largest;
  if (size > INT32_MAX) return E_OUTOFMEMORY;
  properties->cBuffers = std::max<LONG>(properties->cBuffers, 1);
  properties->cbBuffer = std::max({properties->cbBuffer, static_cast<LONG>(size), LONG{1}});
  ALLOCATOR_PROPERTIES actual;
  return allocator->SetProperties(properties, &actual);
}

// The multiplexer writes only while every input has something queued, so a text, which may be
// minutes from the one before, is sent as soon as that one has begun.
HRESULT TrackPin::Advance() {
  // Kept apart from the result of Send, so that a failure of the input can be told from one
  // downstream.
  m_readResult = m_reader.Advance();
  if (m_readResult != S_OK) return m_readResult;
  const SampleReader::Sample& current = m_reader.Current();
  // Texts that start at 10, 70 and 200 s fall due at 0, 10 and 70 s: the exchange hands out the
  // previous start and stores this one.
  m_dueTime = IsText() ? std::exchange(m_lastStart, SaturatingSubtract(current.start, m_origin))
                       : SaturatingSubtract(current.decodingStart, m_origin);
  return S_OK;
}

HRESULT TrackPin::Send() {
  ComPtr<IMediaSample> sample;
  RETURN_IF_FAILED(GetDeliveryBuffer(sample.Put()));
  RETURN_IF_FAILED(Fill(sample.Get()));
  return Deliver(sample.Get());
}

HRESULT TrackPin::Fill(IMediaSample* sample) {
  const SampleReader::Sample& current = m_reader.Current();
  BYTE* bytes = nullptr;
  RETURN_IF_FAILED(sample->GetPointer(&bytes));
  const MutableByteView buffer(bytes, sample->GetSize());
  // DecideBufferSize does not look at the size that the allocator settled on, so the room is
  // checked before the copy.
  if (current.size > buffer.size()) return VFW_E_BUFFER_OVERFLOW;
  auto size = static_cast<size_t>(current.size);
  std::copy_n(m_reader.CurrentBytes().data(), size, bytes);
  if (m_format.rewrite) {
    // Text extraction allocates strings, so running out of memory has to become an HRESULT here.
    RETURN_IF_FAILED(CatchOutOfMemory([&] { size = m_format.rewrite(buffer, size); }));
  }

  REFERENCE_TIME start = SaturatingSubtract(current.start, m_origin);
  REFERENCE_TIME stop = SaturatingSubtract(current.stop, m_origin);
  RETURN_IF_FAILED(sample->SetActualDataLength(static_cast<LONG>(size)));
  RETURN_IF_FAILED(sample->SetTime(&start, &stop));
  return sample->SetSyncPoint(!m_format.hasDeltaSamples || m_track->IsSyncSample(current.number));
}

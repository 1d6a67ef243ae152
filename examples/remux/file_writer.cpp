/*
 * Receives a byte stream on one input pin and leaves the writing to a FileStream, which queues
 * each sample. The allocator that the pin asks for has several buffers, so that samples can wait
 * in that queue while more arrive.
 */
#include "remux/file_writer.h"

namespace {

// Few system calls, from a buffer that still fits the processor's cache.
constexpr LONG kBufferSize = 512 * 1024;
// The multiplexer writes a group of pictures at a time, which should not have to wait for the disk.
constexpr LONG kBufferCount = 12;

}  // namespace

FileWriter::FileWriter(const OutputFile& output)
    : CBaseFilter(nullptr, GUID_NULL), m_pin(*this, output) {}

STDMETHODIMP FileWriter::NonDelegatingQueryInterface(REFIID riid, void** object) {
  if (riid == IID_IAMFilterMiscFlags) return GetInterface<IAMFilterMiscFlags>(this, object);
  return CBaseFilter::NonDelegatingQueryInterface(riid, object);
}

FileWriter::Pin::Pin(FileWriter& writer, const OutputFile& output)
    : CBaseInputPin(writer, OLESTR("In")),
      m_stream(GetOwner(), output.Handle(), output.IsSeekable()),
      m_offersStream(output.IsSeekable()) {}

STDMETHODIMP FileWriter::Pin::NonDelegatingQueryInterface(REFIID riid, void** object) {
  if (riid == IID_IStream && m_offersStream) return GetInterface<IStream>(&m_stream, object);
  return CBaseInputPin::NonDelegatingQueryInterface(riid, object);
}

HRESULT FileWriter::Pin::CheckMediaType(const AM_MEDIA_TYPE& type) {
  return type.majortype == MEDIATYPE_Stream ? S_OK : S_FALSE;
}

STDMETHODIMP FileWriter::Pin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties) {
  if (!properties) return E_POINTER;
  *properties = {.cBuffers = kBufferCount, .cbBuffer = kBufferSize, .cbAlign = 1, .cbPrefix = 0};
  return S_OK;
}

STDMETHODIMP FileWriter::Pin::Receive(IMediaSample* sample) {
  // The base class answers S_FALSE while the pin is flushing, so only S_OK lets the sample through
  // to the file.
  if (const HRESULT hr = CBaseInputPin::Receive(sample); hr != S_OK) return hr;
  return m_stream.WriteLater(sample);
}

STDMETHODIMP FileWriter::Pin::EndOfStream() {
  // The event carries an IBaseFilter pointer as a plain number, so the conversion to that base
  // must come before the cast. Samples may still be queued at this point, as the event does not
  // wait for them.
  IBaseFilter* writer = &Filter();
  return Filter().NotifyEvent(EC_COMPLETE, S_OK, reinterpret_cast<LONG_PTR>(writer));
}

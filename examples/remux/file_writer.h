#pragma once

#include "baseclasses/input_pin.h"
#include "remux/file_stream.h"
#include "remux/output_file.h"

// A filter that writes a byte stream, each sample at the position that its start time gives. When
// the output can seek, the pin also offers IStream, through which the multiplexer goes back to put
// the headers in place; without it the multiplexer gathers the data in a temporary file first.
//
// The multiplexer goes on using the stream after it has sent end of stream, so the file is complete
// only when the graph has stopped.
class FileWriter final : public CBaseFilter, public IAMFilterMiscFlags {
 public:
  // The output must outlive streaming.
  explicit FileWriter(const OutputFile& output);

  DECLARE_IUNKNOWN
  STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** object) override;
  STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }
  int GetPinCount() override { return 1; }
  CBasePin* GetPin(int index) override { return index == 0 ? &m_pin : nullptr; }

  // For after Stop.
  FileStream& Stream() { return m_pin.Stream(); }
  const FileStream& Stream() const { return m_pin.Stream(); }

 private:
  class Pin final : public CBaseInputPin {
   public:
    Pin(FileWriter& writer, const OutputFile& output);

    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** object) override;
    HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override;
    STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties) override;
    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP EndOfStream() override;

    FileStream& Stream() { return m_stream; }
    const FileStream& Stream() const { return m_stream; }

   private:
    FileStream m_stream;
    const bool m_offersStream;
  };

  Pin m_pin;
};

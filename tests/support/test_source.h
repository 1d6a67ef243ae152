// A source without a thread: whatever the test sends goes downstream on the test's own.
#pragma once

#include <optional>

#include "baseclasses/output_pin.h"
#include "common/graph/upstream_search.h"

class TestSource : public CBaseFilter {
 public:
  using Time = std::optional<REFERENCE_TIME>;

  // Its one pin proposes and accepts just `type`.
  explicit TestSource(const AM_MEDIA_TYPE& type, LONG bufferSize = 1 << 20, LONG bufferCount = 1);

  CBaseOutputPin* Output() { return &m_pin; }
  // From now on the pin offers IVideoRotation.
  void SetRotation(LONG degrees) { m_rotation = degrees; }

  HRESULT Send(ByteView bytes, Time start = {}, Time stop = {}, bool sync = true);
  // The first half of Send, for a test that sets more on the sample and delivers it itself.
  HRESULT MakeSample(ByteView bytes, Time start, Time stop, bool sync, IMediaSample** sample);
  HRESULT EndOfStream() { return m_pin.DeliverEndOfStream(); }
  // Begins and ends one.
  HRESULT Flush();

  int GetPinCount() override { return 1; }
  CBasePin* GetPin(int index) override { return index == 0 ? &m_pin : nullptr; }

 protected:
  // Lets a subclass offer further interfaces on the pin.
  virtual HRESULT QueryPinInterface(REFIID /*riid*/, void** /*object*/) { return E_NOINTERFACE; }

 private:
  class Pin final : public CBaseOutputPin, public IVideoRotation {
   public:
    explicit Pin(TestSource& source) : CBaseOutputPin(source, OLESTR("Out")), m_source(source) {}

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** object) override;
    STDMETHODIMP GetRotation(LONG* degrees) override;
    HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* properties) override;

   private:
    TestSource& m_source;
  };

  CMediaType m_type;
  const LONG m_bufferSize;
  const LONG m_bufferCount;
  std::optional<LONG> m_rotation;
  Pin m_pin{*this};
};

// The filter's pins: making them, adding to them, and reaching them by index.
#include <algorithm>
#include <iterator>

#include "basemux/base_mux.h"
#include "common/result.h"
#include "platform/format_text.h"

namespace {

constexpr LONG kMinimumBufferSize = 0x10000;

}  // namespace

// Makes the pin on first request and answers the same one afterwards. GetPin calls in here with
// the pin-array lock already held, so that lock has to allow the same thread to enter it twice.
template <class Pin>
Pin* CBaseMux::GetOrCreatePin(PinArray<Pin>& pins, int index, const char* nameFormat) {
  CAutoLock lock(&m_pinArrayLock);
  if (!pins.Contains(index)) return nullptr;
  std::unique_ptr<Pin>& slot = pins.Slot(index);
  if (!slot) {
    char name[32] = {};
    // Names count from 1 while indexes count from 0: index 0 of the inputs becomes "Input 01".
    FormatText(name, nameFormat, index + 1);
    WCHAR wideName[std::size(name)];
    // Widening character by character is enough for these plain ASCII names, and copying the whole
    // array brings the terminating zero along.
    std::copy(std::begin(name), std::end(name), wideName);
    // When memory runs out the slot stays null, so the next request for this index tries again.
    slot = TryMakeUnique<Pin>(this, wideName, index);
  }
  return slot.get();
}

CBaseMuxInputPin* CBaseMux::GetInputPin(int index) {
  return GetOrCreatePin(m_inputs, index, "Input %.2d");
}

CBaseMuxOutputPin* CBaseMux::GetOutputPin(int outputIndex) {
  return GetOrCreatePin(m_outputs, outputIndex, "Output %.2d");
}

CBasePin* CBaseMux::GetPin(int index) {
  // Held across both steps, so that the count compared is also the count subtracted. With 2
  // inputs, index 3 is output 1; once a third input is added, the same index means output 0.
  CAutoLock lock(&m_pinArrayLock);
  if (index < m_inputs.Count()) return GetInputPin(index);
  return GetOutputPin(index - m_inputs.Count());
}

int CBaseMux::GetPinCount() {
  CAutoLock lock(&m_pinArrayLock);
  return m_inputs.Count() + m_outputs.Count();
}

int CBaseMux::GetInputCount() {
  CAutoLock lock(&m_pinArrayLock);
  return m_inputs.Count();
}

int CBaseMux::GetOutputCount() {
  CAutoLock lock(&m_pinArrayLock);
  return m_outputs.Count();
}

int CBaseMux::GetPinDirection(int index) {
  CBasePin* pin = GetPin(index);
  PIN_DIRECTION direction = PINDIR_INPUT;
  // Neither direction has the value -1, so it cannot be mistaken for one. It also covers a pin
  // that could not be made for want of memory.
  return pin && SUCCEEDED(pin->QueryDirection(&direction)) ? direction : -1;
}

HRESULT CBaseMux::CompleteConnect(int index, IPin* /*peer*/) {
  CAutoLock lock(&m_pinArrayLock);
  const bool grew = index < m_inputs.Count() ? m_inputs.GrowOnConnect(index)
                                             : m_outputs.GrowOnConnect(index - m_inputs.Count());
  // The list of pins has changed, and the new version lets pin enumerators that are already open
  // notice it.
  if (grew) IncrementPinVersion();
  return S_OK;
}

HRESULT CBaseMux::DecideBufferSize(int /*index*/, IMemAllocator* allocator,
                                   ALLOCATOR_PROPERTIES* properties) {
  if (!allocator || !properties) return E_POINTER;
  // The peer's wishes are only ever raised: a request for 4096 bytes becomes 65536, while one for
  // 100000 stands.
  properties->cBuffers = std::max<LONG>(properties->cBuffers, 1);
  properties->cbBuffer = std::max(properties->cbBuffer, kMinimumBufferSize);
  properties->cbAlign = 4;
  properties->cbPrefix = 0;
  ALLOCATOR_PROPERTIES actual;
  return allocator->SetProperties(properties, &actual);
}

void CBaseMux::SetRunTimeError(bool failed) {
  CAutoLock lock(&m_pinArrayLock);
  for (int index = 0; index < m_inputs.Count(); ++index) {
    // Existing makes no pin, so slots that are still empty are skipped.
    if (CBaseMuxInputPin* pin = m_inputs.Existing(index)) pin->SetRunTimeError(failed);
  }
}

HRESULT CBaseMux::QueueSample(int index, IMediaSample* sample, uint32_t extraFlags, ByteView data,
                              uint32_t syncCapacity, uint32_t userValue) {
  // The pin-array lock is released again before the queue is used. The pointer stays good without
  // it, because a pin lives as long as the filter.
  CBaseMuxInputPin* pin = GetInputPin(index);
  if (!pin) return E_FAIL;
  return pin->Queue().QueueSample(sample, extraFlags, data, syncCapacity, userValue);
}

HRESULT CBaseMux::AddSampleData(int index, ByteView data, REFERENCE_TIME start, REFERENCE_TIME stop,
                                uint32_t flags, uint32_t syncCapacity, uint32_t otherCapacity,
                                uint32_t userValue) {
  CBaseMuxInputPin* pin = GetInputPin(index);
  if (!pin) return E_FAIL;
  return pin->Queue().AddSampleData(data, start, stop, flags, syncCapacity, otherCapacity,
                                    userValue);
}

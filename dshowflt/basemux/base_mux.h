// The base of a multiplexer filter. It owns the inputs, adds an input pin whenever all are
// connected, interleaves what the inputs have queued, and decides when the stream has ended.
//
// A derived filter queues each sample in ReceiveSample, calls WriteQueuedSamples, and gets the
// samples back in OnDeq in the order of the file.
//
// Locks are taken in this order: the filter lock, which is also every pin's; the streaming lock;
// the pin-array lock or a queue's lock; the sample store's locks.
#pragma once

#include <atomic>
#include <list>
#include <memory>

#include "baseclasses/base_filter.h"
#include "basemux/mux_input_pin.h"
#include "basemux/mux_output_pin.h"
#include "basemux/mux_position.h"
#include "basemux/pin_array.h"
#include "basemux/sample_store.h"

struct AMOVIESETUP_FILTER;

class CBaseMux : public CBaseFilter {
 public:
  // `result` receives a failure and is otherwise left as it is.
  CBaseMux(IUnknown* outer, REFCLSID clsid, HRESULT* result, int inputs, int outputs, int maxInputs,
           int maxOutputs, int64_t memoryLimit = kSampleMemoryLimit);

  STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;
  // Leaving the stopped state resets every input and calls StartStreaming.
  STDMETHODIMP Pause() override;
  // Ends every input that is still open, which finishes the output, then calls StopStreaming.
  // Always answers S_OK.
  STDMETHODIMP Stop() override;

  // Pins. The inputs have the indexes from 0 and the outputs follow. A pin is made when it is first
  // asked for, and lives as long as the filter; null means no such pin, or no memory.

  int GetPinCount() override;
  CBasePin* GetPin(int index) override;
  // A multiplexer is listed for graph building by its module, not by itself.
  virtual const AMOVIESETUP_FILTER* GetSetupData() { return nullptr; }
  // A PIN_DIRECTION, or -1 when there is no such pin.
  int GetPinDirection(int index);
  int GetInputCount();
  CBaseMuxInputPin* GetInputPin(int index);
  int GetOutputCount();
  CBaseMuxOutputPin* GetOutputPin(int outputIndex);

  // Hooks of the pins, under the filter lock.

  virtual HRESULT CheckMediaType(int /*index*/, const AM_MEDIA_TYPE&) { return S_OK; }
  virtual HRESULT SetMediaType(int /*index*/, const AM_MEDIA_TYPE&) { return S_OK; }
  virtual HRESULT GetMediaType(int /*index*/, int /*position*/, CMediaType*) {
    return VFW_S_NO_MORE_ITEMS;
  }
  // Asks for at least one buffer of at least 64 KB.
  virtual HRESULT DecideBufferSize(int index, IMemAllocator* allocator,
                                   ALLOCATOR_PROPERTIES* properties);
  virtual HRESULT CheckConnect(int /*index*/, IPin* /*peer*/) { return S_OK; }
  // Adds a pin when all of this direction are now connected.
  virtual HRESULT CompleteConnect(int index, IPin* peer);
  virtual HRESULT BreakConnect(int /*index*/) { return S_OK; }

  // Hooks of the stream. All but StopStreaming and OnEndFlush run under the streaming lock.

  // Every start that succeeded is followed by a stop, which may wait for threads that feed inputs.
  virtual HRESULT StartStreaming() { return S_OK; }
  virtual HRESULT StopStreaming() { return S_OK; }
  // These two keep the position up to date; an override calls them.
  virtual HRESULT ReceiveSample(int index, IMediaSample* sample);
  virtual HRESULT OnEndFlush(int index);
  // Calls DeliverEndOfStream when every input has ended: once for each start, never without one.
  virtual HRESULT CheckEndOfStream();
  // Tells the connected outputs. When the end comes from Stop, the state already reads stopped.
  virtual HRESULT DeliverEndOfStream();

  // Hooks of the scheduler, with no queue locked.

  // Whether the queue that is next in turn must wait, and with it all others.
  virtual bool HoldQueue(CBaseMuxSampleQueue* queue) = 0;
  // Their answers are ignored. A chunk that fails has no end, unless flushing.
  virtual HRESULT BeginChunk() { return S_OK; }
  virtual HRESULT EndChunk() { return S_OK; }
  // The node is deleted afterwards. A failure ends the writing, unless flushing.
  virtual HRESULT OnDeq(CBaseMuxSampleQueueParent*, CBaseMuxSampleQueueNode*) { return S_OK; }

  // The queue's operations of these names for input pin `index`; E_FAIL when there is none.
  HRESULT QueueSample(int index, IMediaSample* sample, uint32_t extraFlags, ByteView data,
                      uint32_t syncCapacity, uint32_t userValue);
  HRESULT AddSampleData(int index, ByteView data, REFERENCE_TIME start, REFERENCE_TIME stop,
                        uint32_t flags, uint32_t syncCapacity, uint32_t otherCapacity,
                        uint32_t userValue);

  // The scheduler. Its caller holds the streaming lock.

  // Hands nodes to OnDeq in chunks of up to 0.3 s, always from the queue that starts earliest.
  // Unless flushing, it stops as soon as an input is not ready or that queue spans less than 0.3 s,
  // or at the first failure. Flushing, it hands out every node and answers the first failure.
  HRESULT WriteQueuedSamples(bool flushing);
  // Null when none may be written. Ties go to the earlier input, and pins come first.
  CBaseMuxSampleQueue* PickNextQueue(bool flushing);
  // Frees about `budget` bytes of memory by moving queued data to the spill file.
  HRESULT DumpSamplesToDisk(uint32_t budget);

  // Makes every input pin refuse samples, or take them again.
  void SetRunTimeError(bool failed);

  // Serialises all that arrives at the inputs, the writing it causes, and Pause and Stop.
  CCritSec* StreamingLock() { return &m_streamingLock; }
  CDiskOrMemoryAllocator& SampleStore() { return m_store; }

 protected:
  virtual HRESULT QueryPositionInterface(REFIID iid, void** object);

  // These take no lock and make no pin: connections stand still while the filter streams.
  PinArray<CBaseMuxInputPin>::ConnectedPins ConnectedInputPins() const {
    return m_inputs.Connected();
  }
  CBaseMuxInputPin* ExistingInputPin(int index) const { return m_inputs.Existing(index); }

  // Calls `visit` with each connected pin, then with each input that is not a pin.
  template <class Visitor>
  void ForEachActiveInput(Visitor visit) const {
    for (CBaseMuxInputPin* pin : ConnectedInputPins()) visit(*pin);
    for (const auto& input : m_altInputs) visit(*input);
  }

 private:
  CCritSec m_streamingLock;
  CCritSec m_pinArrayLock;
  CDiskOrMemoryAllocator m_store;  // outlives the inputs

 protected:
  // The derived filter adds and removes these under the streaming lock. After removing one that had
  // not ended it calls CheckEndOfStream.
  std::list<std::unique_ptr<CBaseMuxAltInput>> m_altInputs;

 private:
  template <class Pin>
  Pin* GetOrCreatePin(PinArray<Pin>& pins, int index, const char* nameFormat);
  HRESULT StartStream();
  void EndAllInputs();
  HRESULT WriteChunk(CBaseMuxSampleQueue& queue, bool flushing);

  PinArray<CBaseMuxOutputPin> m_outputs;
  PinArray<CBaseMuxInputPin> m_inputs;
  bool m_streamOpen = false;  // started and not yet ended

  // Made by the application's thread while the streaming threads look for it.
  std::unique_ptr<CMuxPosPassThru> m_ownedPosition;
  std::atomic<CMuxPosPassThru*> m_position = nullptr;
};

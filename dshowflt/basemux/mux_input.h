// What all inputs of a multiplexer have in common, and the input that is not a pin.
#pragma once

#include <atomic>
#include <memory>

#include "basemux/sample_queue.h"
#include "common/media/media_type.h"

class CBaseMux;

// What the derived filter keeps with an input.
class CBaseMuxUserObject {
 public:
  virtual ~CBaseMuxUserObject() = default;
};

class CBaseMuxSampleQueueParent {
 public:
  explicit CBaseMuxSampleQueueParent(CBaseMux* mux);
  virtual ~CBaseMuxSampleQueueParent() = default;

  CBaseMuxSampleQueue& Queue() { return m_queue; }
  const CBaseMuxSampleQueue& Queue() const { return m_queue; }

  // These three are the derived filter's to use.
  void SetTrackId(uint32_t trackId) { m_trackId = trackId; }
  uint32_t GetTrackId() const { return m_trackId; }
  void SetUserObject(std::unique_ptr<CBaseMuxUserObject> object) {
    m_userObject = std::move(object);
  }
  CBaseMuxUserObject* GetUserObject() const { return m_userObject.get(); }
  void SetValue(uint32_t value) { m_value = value; }
  uint32_t GetValue() const { return m_value; }

  // The stop time of the last sample, and so the start of a next one that has no times.
  REFERENCE_TIME GetLastStop() const { return m_lastStop.load(std::memory_order_relaxed); }
  void SetLastStop(REFERENCE_TIME stop) { m_lastStop.store(stop, std::memory_order_relaxed); }
  // Goes before the queueing of a sample: moves the last stop and the queue's next start there.
  void BeginSample(REFERENCE_TIME start);

  // Whether the end of the stream has arrived. It holds until the next reset.
  bool HasEnded() const { return m_ended; }

  virtual const CMediaType& GetMediaType() const = 0;
  // Null when there is none. No reference is added.
  virtual IMemAllocator* GetAllocator() const = 0;

  // Prepares for a new stream.
  virtual HRESULT Reset();
  // Drops what is queued.
  virtual HRESULT Clear();

 protected:
  // Ends the stream, once, under the streaming lock. For the last input this finishes the output.
  HRESULT EndStream();

  CBaseMux* const m_mux;

 private:
  CBaseMuxSampleQueue m_queue;
  std::atomic<bool> m_ended = false;
  std::atomic<REFERENCE_TIME> m_lastStop = 0;
  uint32_t m_value = 0;
  uint32_t m_trackId = 0;
  std::unique_ptr<CBaseMuxUserObject> m_userObject;
};

// An input whose samples the derived filter gets by other means and puts into the queue itself.
class CBaseMuxAltInput : public CBaseMuxSampleQueueParent {
 public:
  using CBaseMuxSampleQueueParent::CBaseMuxSampleQueueParent;

  const CMediaType& GetMediaType() const override { return m_mediaType; }
  IMemAllocator* GetAllocator() const override { return nullptr; }
  // The queue learns the type at the next reset.
  virtual HRESULT SetMediaType(const AM_MEDIA_TYPE& type) { return m_mediaType.Set(type); }

  HRESULT EndOfStream() { return EndStream(); }

 private:
  CMediaType m_mediaType;
};

// One queued sample, or one part of a sample. Millions may be queued, so a node is kept small.
#pragma once

#include "basemux/counted_links.h"
#include "basemux/sample_block.h"

class CBaseMuxSampleQueue;

// The flags of a node.
inline constexpr uint32_t kNodeSyncPoint = 0x1;
inline constexpr uint32_t kNodeDiscontinuity = 0x2;
inline constexpr uint32_t kNodeTimeValid = 0x4;       // the times are the sample's own
inline constexpr uint32_t kNodeByteTiming = 0x10000;  // time audio by the count of its bytes
inline constexpr uint32_t kNodeAccumulate = 0x20000;  // fill the node from several samples

class CBaseMuxSampleQueueNode {
 public:
  // Takes room for at least `size` bytes and copies them, or sets zeros when there is no data.
  // `result` receives a failure, after which the node is of no use, or QXMM_S_LOW_MEMORY_MODE; it
  // is otherwise left as it is.
  CBaseMuxSampleQueueNode(CDiskOrMemoryAllocator* store, REFERENCE_TIME start,
                          REFERENCE_TIME duration, uint32_t flags, const uint8_t* data,
                          uint32_t size, uint32_t capacity, uint32_t userValue, HRESULT* result);

  // The queue hands starts out in rising order, so for video with reordered pictures this is a
  // decoding time, not the time the sample came with.
  REFERENCE_TIME Start() const { return m_start; }
  // The distance to the next node's start. The last node keeps the sample's own duration, which may
  // be anything: 0 for a sample without times, 1 for one without a stop time.
  REFERENCE_TIME Duration() const { return m_duration; }
  REFERENCE_TIME End() const;

  uint32_t Flags() const { return m_flags; }
  bool IsSyncPoint() const { return m_flags & kNodeSyncPoint; }
  // Whatever the filter queued along with the sample.
  uint32_t UserValue() const { return m_userValue; }

  // The data is the first Used() bytes of the block.
  const DiskOrMemoryBlock& Block() const { return m_block; }
  uint32_t Used() const { return m_used; }
  uint32_t Capacity() const { return m_block.Size(); }

 private:
  friend class CBaseMuxSampleQueue;

  // Adds data that fits. A failure adds nothing.
  HRESULT Fill(ByteView data);

  // Before is toward the head, after toward the tail; both are null while the node is unlinked.
  CountedLinks<CBaseMuxSampleQueueNode*, CBaseMuxSampleQueue> m_links;
  REFERENCE_TIME m_start;
  REFERENCE_TIME m_duration;
  // The fields behind the block may use its padding.
  [[no_unique_address]] DiskOrMemoryBlock m_block;
  uint32_t m_used = 0;
  uint32_t m_flags;
  uint32_t m_userValue;
};

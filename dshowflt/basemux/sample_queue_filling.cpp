// How samples become nodes: split when they exceed a node, gathered when asked to accumulate.
#include <algorithm>

#include "basemux/byte_timing.h"
#include "basemux/sample_queue.h"
#include "common/result.h"
#include "common/saturating.h"
#include "common/trace.h"
#include "common/trace_text.h"

// The piece of a sample that goes into the next node.
struct CBaseMuxSampleQueue::Part {
  // AddSampleData moves start, duration and flags on from part to part; the other fields hold for
  // the whole sample.
  REFERENCE_TIME start;
  REFERENCE_TIME duration;
  uint32_t flags;
  uint32_t syncCapacity;
  uint32_t otherCapacity;
  uint32_t userValue;
};

void CBaseMuxSampleQueue::SetNextStart(REFERENCE_TIME start) {
  CAutoLock lock(&m_lock);
  // Once bytes have been counted the base must stay, since a byte-timed start is the base plus the
  // time of all bytes so far.
  if (m_bytesCounted == 0) m_byteTimingBase = start;
  m_nextStart = start;
}

HRESULT CBaseMuxSampleQueue::QueueSample(IMediaSample* sample, uint32_t extraFlags, ByteView data,
                                         uint32_t syncCapacity, uint32_t userValue) {
  // One step, so that the trace line shows the kind of the queue as it takes the sample.
  CAutoLock lock(&m_lock);
  uint32_t flags = extraFlags;
  // A plain no is S_FALSE, which is also a success code, so the test is for S_OK itself.
  if (sample->IsSyncPoint() == S_OK) flags |= kNodeSyncPoint;
  if (sample->IsDiscontinuity() == S_OK) flags |= kNodeDiscontinuity;
  REFERENCE_TIME start = 0;
  REFERENCE_TIME stop = 0;
  if (const HRESULT hr = sample->GetTime(&start, &stop); SUCCEEDED(hr)) {
    flags |= kNodeTimeValid;
    // The convention for such a sample, which not every allocator's samples follow.
    if (hr == VFW_S_NO_STOP_TIME) stop = SaturatingAdd(start, 1);
    TRACE("\nQueueSample(%c, %s, %4d bytes%s)", Kind(), TraceTime(start),
          static_cast<int>(data.size()), Kind() == 'V' && (flags & kNodeSyncPoint) ? ", SYNC" : "");
  }
  // With the data's own size as the other capacity, a sample that is no sync point fits in one
  // node, unless it is timed by bytes or joins a pending node.
  return AddSampleData(data, start, stop, flags, syncCapacity, data.size(), userValue);
}

HRESULT CBaseMuxSampleQueue::AddSampleData(ByteView data, REFERENCE_TIME start, REFERENCE_TIME stop,
                                           uint32_t flags, uint32_t syncCapacity,
                                           uint32_t otherCapacity, uint32_t userValue) {
  CAutoLock lock(&m_lock);
  Part part = {m_nextStart, 0, flags, syncCapacity, otherCapacity, userValue};
  if (flags & kNodeTimeValid) {
    part.start = start;
    part.duration = SaturatingSubtract(stop, start);
  }
  HRESULT result = S_OK;
  // Without accumulation, 250 bytes timed 0 to 40 with both capacities at 100 make nodes of 100,
  // 100 and 50 bytes. The first keeps the times and flags; the others start at 40 with duration 0.
  // Empty data queues nothing.
  while (!data.empty()) {
    const HRESULT hr = AddPart(part, data);
    if (FAILED(hr)) return hr;
    // Remembered, because later parts may answer S_OK again.
    if (hr != S_OK) result = hr;
    m_nextStart = SaturatingAdd(part.start, part.duration);
    part.start = m_nextStart;
    part.duration = 0;
    part.flags &= ~(kNodeSyncPoint | kNodeDiscontinuity | kNodeTimeValid);
  }
  return result;
}

// Takes as much from the front of `data` as one node has room for.
HRESULT CBaseMuxSampleQueue::AddPart(Part& part, ByteView& data) {
  // Without a known byte rate the flag has no effect, and the part keeps the times it came with.
  const bool byteTimed = (part.flags & kNodeByteTiming) && m_bytesPerSecond != 0;
  const bool accumulates = part.flags & kNodeAccumulate;
  // A gathered node keeps the start, flags and user value of the part that opened it. A sync point
  // therefore needs a new node to be marked as one, except under byte timing, where OpenNode marks
  // them all.
  const bool needsOwnNode = !accumulates || (!byteTimed && (part.flags & kNodeSyncPoint));
  if (m_pending && needsOwnNode) FlushPending();
  const HRESULT opened = m_pending ? S_OK : OpenNode(part, byteTimed);
  RETURN_IF_FAILED(opened);

  Node& node = *m_pending;
  const size_t size = std::min<size_t>(node.Capacity() - node.Used(), data.size());
  if (const HRESULT hr = node.Fill(data.first(size)); FAILED(hr)) {
    // What earlier samples put into the node is still good.
    if (node.Used() == 0) m_pending.reset();
    return hr;
  }
  // The data and the byte count move on only after the write succeeded, so a failure does not
  // shift later byte-timed starts.
  data = data.subspan(size);
  m_bytesCounted += size;
  // Worked out from the node's total rather than added up, so that rounding errors do not
  // accumulate.
  if (byteTimed) node.m_duration = DurationAtRate(node.Used(), m_bytesPerSecond);
  // A node that is still gathering stays pending until it is full, or until FlushPending appends
  // it.
  if (!accumulates || node.Used() == node.Capacity()) AppendNode(std::move(m_pending));
  // Passes on low memory mode from opening the node, although the data was stored.
  return opened;
}

// Makes an empty node for the part the pending one.
HRESULT CBaseMuxSampleQueue::OpenNode(Part& part, bool byteTimed) {
  if (byteTimed) {
    // At 1000 bytes a second with 500 counted, the node starts half a second after the base,
    // whatever times the sample had.
    part.start = SaturatingAdd(m_byteTimingBase, DurationAtRate(m_bytesCounted, m_bytesPerSecond));
    part.duration = 0;
    part.flags |= kNodeSyncPoint | kNodeTimeValid;
  }
  // Byte-timed nodes were just marked as sync points, so they use the sync capacity.
  const uint32_t capacity = part.flags & kNodeSyncPoint ? part.syncCapacity : part.otherCapacity;
  // A node without room would take no data, and the loop in AddSampleData would not end.
  if (capacity == 0) return E_INVALIDARG;
  HRESULT hr = S_OK;
  NodePtr node = TryMakeUnique<Node>(m_store, part.start, part.duration, part.flags, nullptr, 0,
                                     capacity, part.userValue, &hr);
  if (!node) return E_OUTOFMEMORY;
  if (SUCCEEDED(hr)) m_pending = std::move(node);
  return hr;
}

void CBaseMuxSampleQueue::FlushPending() {
  CAutoLock lock(&m_lock);
  if (m_pending) AppendNode(std::move(m_pending));
}

// Leaves a pending node alone, whose data would then follow this node; call FlushPending first
// where that order matters.
CBaseMuxSampleQueueNode* CBaseMuxSampleQueue::CreateNode(REFERENCE_TIME start,
                                                         REFERENCE_TIME duration, uint32_t flags,
                                                         const uint8_t* data, uint32_t size,
                                                         uint32_t capacity, uint32_t userValue,
                                                         HRESULT* result) {
  CAutoLock lock(&m_lock);
  HRESULT hr = S_OK;
  NodePtr node =
      TryMakeUnique<Node>(m_store, start, duration, flags, data, size, capacity, userValue, &hr);
  if (!node) hr = E_OUTOFMEMORY;
  if (hr != S_OK) *result = hr;
  if (FAILED(hr)) return nullptr;
  AppendNode(std::move(node));
  // The node just linked is the tail, though ResortTail may have given it another start.
  return m_tail;
}

// The samples of one input that wait to be written.
//
// Data stays in the order it arrived in, while the start times are sorted as nodes are appended:
// starts that arrive as 0, 3, 1, 2 leave as 0, 1, 2, 3. Every operation takes the queue's lock.
#pragma once

#include <memory>
#include <optional>

#include "basemux/queue_node.h"
#include "common/crit_sec.h"

class CBaseMuxSampleQueueParent;

class CBaseMuxSampleQueue {
 public:
  using Node = CBaseMuxSampleQueueNode;
  using NodePtr = std::unique_ptr<Node>;

  CBaseMuxSampleQueue(CBaseMuxSampleQueueParent* owner, CDiskOrMemoryAllocator* store)
      : m_owner(owner), m_store(store) {}
  ~CBaseMuxSampleQueue() { RemoveAll(); }

  CBaseMuxSampleQueueParent* Owner() const { return m_owner; }
  // For several operations in one go. It is re-entrant.
  CCritSec* Lock() const { return &m_lock; }

  // The queue keeps the type's kind, which is its MediaTypeLetter, and its byte rate.
  void SetMediaType(const AM_MEDIA_TYPE& type);
  char Kind() const;

  // Filling.

  // Where the next sample without times starts. Until data is queued, byte timing starts there too.
  void SetNextStart(REFERENCE_TIME start);
  // Copies data into nodes of `syncCapacity` bytes for a sync point and `otherCapacity` otherwise.
  // What does not fit continues in further nodes, which are no sync points. The times count only
  // with kNodeTimeValid. Answers QXMM_S_LOW_MEMORY_MODE when the store entered that mode; after a
  // failure the parts before it stay queued.
  HRESULT AddSampleData(ByteView data, REFERENCE_TIME start, REFERENCE_TIME stop, uint32_t flags,
                        uint32_t syncCapacity, uint32_t otherCapacity, uint32_t userValue);
  // The same with the times and flags of a sample; the other capacity is the size of the data.
  HRESULT QueueSample(IMediaSample* sample, uint32_t extraFlags, ByteView data,
                      uint32_t syncCapacity, uint32_t userValue);
  // Appends the node that kNodeAccumulate left partly filled.
  void FlushPending();

  // Makes a node as its constructor does, and appends it. Null after a failure.
  Node* CreateNode(REFERENCE_TIME start, REFERENCE_TIME duration, uint32_t flags,
                   const uint8_t* data, uint32_t size, uint32_t capacity, uint32_t userValue,
                   HRESULT* result);
  void AppendNode(NodePtr node);
  // Moves the tail's start back to its place and sets the durations on the way.
  void ResortTail();

  // Looking. The times of an empty queue are 0.

  bool IsEmpty() const;
  uint32_t GetCount() const;
  REFERENCE_TIME GetHeadStart() const;
  REFERENCE_TIME GetTailEnd() const;
  REFERENCE_TIME GetSpan() const;
  bool HasSpan(REFERENCE_TIME span) const { return GetSpan() >= span; }
  // Whether there is something to write. Unless the stream is being flushed out, video waits for
  // two sync points, because times are final only for a complete group of pictures.
  bool IsReady(bool flushing) const;
  // The head's start when the queue is ready.
  std::optional<REFERENCE_TIME> GetReadyStart(bool flushing) const;
  // The steps from a node to its neighbour, in either direction, that the queue has taken since it
  // was made. Appending in order takes one, taking a node out two and looking at the queue none,
  // which is what keeps a queue of millions of nodes as fast as a short one.
  uint64_t StepsTaken() const;

  // Emptying.

  // Null when the queue is empty.
  NodePtr PopHead();
  // The head, provided that it lasts no longer than `room` and, unless flushing, that no picture
  // still to come can take its start.
  NodePtr PopHeadWithin(REFERENCE_TIME room, bool flushing);
  // The node must be in this queue.
  NodePtr Unlink(Node* node);
  // Deletes nodes from the head that end before `time`. Answers whether a node remains.
  bool DiscardBefore(REFERENCE_TIME time);
  void RemoveAll();
  // Also deletes a partly filled node.
  void Clear();
  // Also starts the times anew.
  HRESULT Reset();

  // Moves data to the spill file, the newest first, until `budget` bytes of memory are freed.
  HRESULT DumpToDisk(uint32_t* budget);

 private:
  struct Part;

  HRESULT AddPart(Part& part, ByteView& data);
  HRESULT OpenNode(Part& part, bool byteTimed);
  // The neighbours of a node, toward the head and toward the tail.
  Node* Earlier(const Node& node) const { return node.m_links.Before(*this); }
  Node* Later(const Node& node) const { return node.m_links.After(*this); }
  // Every step along a node's links counts here.
  friend class CountedLinks<Node*, CBaseMuxSampleQueue>;
  void CountStep() const { ++m_stepsTaken; }

  CBaseMuxSampleQueueParent* const m_owner;
  CDiskOrMemoryAllocator* const m_store;
  mutable CCritSec m_lock;

  char m_kind = '?';
  uint32_t m_bytesPerSecond = 0;
  REFERENCE_TIME m_nextStart = 0;
  REFERENCE_TIME m_byteTimingBase = 0;
  uint64_t m_bytesCounted = 0;
  NodePtr m_pending;

  // The queue owns the linked nodes.
  Node* m_head = nullptr;
  Node* m_tail = nullptr;
  uint32_t m_count = 0;
  uint32_t m_syncCount = 0;
  bool m_mayReorder = false;
  mutable uint64_t m_stepsTaken = 0;
};

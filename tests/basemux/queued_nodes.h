// What comes out of a sample queue, in a form that tests can compare.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "basemux/sample_queue.h"
#include "support/test_bytes.h"

inline constexpr uint32_t kTimedSync = kNodeTimeValid | kNodeSyncPoint;

struct QueuedNode {
  REFERENCE_TIME start;
  REFERENCE_TIME duration;
  uint32_t flags;
  std::string data;

  bool operator==(const QueuedNode&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const QueuedNode& node) {
    return out << node.start << '+' << node.duration << " flags " << node.flags << ' ' << node.data;
  }
};
using QueuedNodes = std::vector<QueuedNode>;

inline QueuedNode Describe(const CBaseMuxSampleQueueNode& node) {
  Bytes data(node.Used());
  EXPECT_EQ(node.Block().Read(0, data), S_OK);
  return {node.Start(), node.Duration(), node.Flags(), ToText(data)};
}

inline QueuedNodes TakeAll(CBaseMuxSampleQueue& queue) {
  QueuedNodes nodes;
  while (const auto node = queue.PopHead()) nodes.push_back(Describe(*node));
  return nodes;
}

// Queues a text, in nodes of its own size unless a capacity is given.
inline HRESULT AddText(CBaseMuxSampleQueue& queue, std::string_view text, REFERENCE_TIME start,
                       REFERENCE_TIME stop, uint32_t flags = kTimedSync, uint32_t capacity = 0) {
  if (capacity == 0) capacity = text.size();
  return queue.AddSampleData(BytesOfText(text), start, stop, flags, capacity, capacity, 0);
}

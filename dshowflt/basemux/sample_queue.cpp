// The list of nodes: linking, sorting the starts, and handing nodes out.
#include "basemux/sample_queue.h"

#include <utility>

#include "basemux/byte_timing.h"
#include "basemux/sample_store.h"
#include "common/result.h"
#include "common/saturating.h"
#include "common/trace_text.h"

namespace {

constexpr char kVideo = 'V';
constexpr uint32_t kSyncPointsForVideo = 2;

// Whether a sample goes back in time, or skips enough of it for a later sample to go there.
bool IsOutOfStep(const CBaseMuxSampleQueueNode& previous, const CBaseMuxSampleQueueNode& next) {
  // After a sample from 0 to 40 a gap of up to 20 is in step: a next start of 60 passes, while 61
  // or anything below 0 does not.
  return next.Start() < previous.Start() ||
         SaturatingSubtract(next.Start(), previous.End()) > previous.Duration() / 2;
}

}  // namespace

void CBaseMuxSampleQueue::SetMediaType(const AM_MEDIA_TYPE& type) {
  CAutoLock lock(&m_lock);
  m_kind = MediaTypeLetter(type.majortype);
  m_bytesPerSecond = AudioBytesPerSecond(type);
}

char CBaseMuxSampleQueue::Kind() const {
  CAutoLock lock(&m_lock);
  return m_kind;
}

void CBaseMuxSampleQueue::AppendNode(NodePtr node) {
  CAutoLock lock(&m_lock);
  // Compared before linking, while the old tail still has its own duration; ResortTail replaces
  // that with the distance to the new node. The mark stays set until Reset.
  if (m_tail && IsOutOfStep(*m_tail, *node)) m_mayReorder = true;
  ++m_count;
  if (node->IsSyncPoint()) ++m_syncCount;
  node->m_links.SetBefore(m_tail);
  if (m_tail) {
    m_tail->m_links.SetAfter(node.get());
  } else {
    m_head = node.get();
  }
  // The list takes ownership here, and Unlink gives it back.
  m_tail = node.release();
  ResortTail();
}

// Works back from the tail, swapping starts but leaving the data in place; the nodes before the
// tail must already be sorted. When 1 arrives after 0 and 3, the starts become 0, 1, 3, the
// durations before the tail become 1 and 2, and the tail keeps its own.
void CBaseMuxSampleQueue::ResortTail() {
  CAutoLock lock(&m_lock);
  for (Node *node = m_tail, *previous; node && (previous = Earlier(*node)); node = previous) {
    const bool inOrder = previous->m_start <= node->m_start;
    if (!inOrder) {
      std::swap(previous->m_start, node->m_start);
      // After 0, 3, 4 a start of 1 swaps first with 4 and then with 3. The second swap gives the
      // third node the start 3, so its distance to the fourth has to be set again, to 1.
      if (const Node* later = Later(*node)) {
        node->m_duration = SaturatingSubtract(later->m_start, node->m_start);
      }
    }
    previous->m_duration = SaturatingSubtract(node->m_start, previous->m_start);
    // Everything further back is already in order, but this last pair still needed its duration.
    if (inOrder) break;
  }
}

bool CBaseMuxSampleQueue::IsEmpty() const { return GetCount() == 0; }

uint32_t CBaseMuxSampleQueue::GetCount() const {
  CAutoLock lock(&m_lock);
  return m_count;
}

REFERENCE_TIME CBaseMuxSampleQueue::GetHeadStart() const {
  CAutoLock lock(&m_lock);
  return m_head ? m_head->Start() : 0;
}

REFERENCE_TIME CBaseMuxSampleQueue::GetTailEnd() const {
  CAutoLock lock(&m_lock);
  return m_tail ? m_tail->End() : 0;
}

REFERENCE_TIME CBaseMuxSampleQueue::GetSpan() const {
  CAutoLock lock(&m_lock);
  // Head and tail are null together, so one test covers both.
  return m_head ? SaturatingSubtract(m_tail->End(), m_head->Start()) : 0;
}

bool CBaseMuxSampleQueue::IsReady(bool flushing) const {
  return GetReadyStart(flushing).has_value();
}

std::optional<REFERENCE_TIME> CBaseMuxSampleQueue::GetReadyStart(bool flushing) const {
  CAutoLock lock(&m_lock);
  if (!m_head) return std::nullopt;
  // Kinds other than video are ready as soon as there is a head.
  if (!flushing && m_kind == kVideo && m_syncCount < kSyncPointsForVideo) return std::nullopt;
  return m_head->Start();
}

CBaseMuxSampleQueue::NodePtr CBaseMuxSampleQueue::PopHead() {
  CAutoLock lock(&m_lock);
  return m_head ? Unlink(m_head) : nullptr;
}

CBaseMuxSampleQueue::NodePtr CBaseMuxSampleQueue::PopHeadWithin(REFERENCE_TIME room,
                                                                bool flushing) {
  CAutoLock lock(&m_lock);
  if (!m_head || m_head->Duration() > room) return nullptr;
  // The newest group of pictures is still growing, and its starts may yet change places.
  const bool opensNewestGroup = m_kind == kVideo && m_syncCount == 1 && m_head->IsSyncPoint();
  // A queue that has not been out of step since Reset hands its head out without this wait.
  if (!flushing && m_mayReorder && opensNewestGroup) return nullptr;
  return Unlink(m_head);
}

// Returns the ownership of the node, so a caller that ignores the result deletes it, as
// DiscardBefore and RemoveAll do. The durations of the neighbours stay as they were.
CBaseMuxSampleQueue::NodePtr CBaseMuxSampleQueue::Unlink(Node* node) {
  CAutoLock lock(&m_lock);
  Node* const earlier = Earlier(*node);
  Node* const later = Later(*node);
  if (earlier) {
    earlier->m_links.SetAfter(later);
  } else {
    m_head = later;
  }
  if (later) {
    later->m_links.SetBefore(earlier);
  } else {
    m_tail = earlier;
  }
  node->m_links.SetBefore(nullptr);
  node->m_links.SetAfter(nullptr);
  --m_count;
  if (node->IsSyncPoint()) --m_syncCount;
  return NodePtr(node);
}

// The test is strict, so a node that ends exactly at the given time stays, and the first node that
// stays ends the search.
bool CBaseMuxSampleQueue::DiscardBefore(REFERENCE_TIME time) {
  CAutoLock lock(&m_lock);
  while (m_head && m_head->End() < time) Unlink(m_head);
  return m_head != nullptr;
}

void CBaseMuxSampleQueue::RemoveAll() {
  CAutoLock lock(&m_lock);
  while (m_head) Unlink(m_head);
}

void CBaseMuxSampleQueue::Clear() {
  CAutoLock lock(&m_lock);
  // This reaches just the linked nodes; the pending one is not in the list.
  RemoveAll();
  m_pending.reset();
}

// The kind and byte rate survive, so the queue can be filled again without another SetMediaType.
HRESULT CBaseMuxSampleQueue::Reset() {
  CAutoLock lock(&m_lock);
  Clear();
  m_bytesCounted = 0;
  m_nextStart = 0;
  m_byteTimingBase = 0;
  m_mayReorder = false;
  return S_OK;
}

HRESULT CBaseMuxSampleQueue::DumpToDisk(uint32_t* budget) {
  CAutoLock lock(&m_lock);
  const auto dump = [&](Node& node) {
    return m_store->MoveToSpillFile(&node.m_block, node.Used(), budget);
  };
  // The pending node is not in the list, so the walk below would miss it.
  if (m_pending && *budget > 0) RETURN_IF_FAILED(dump(*m_pending));
  // Going from the tail leaves the nodes that are handed out next in memory longest. A failure
  // ends the walk, and nodes moved before it stay on disk.
  for (Node* node = m_tail; node && *budget > 0; node = Earlier(*node)) {
    RETURN_IF_FAILED(dump(*node));
  }
  return S_OK;
}

uint64_t CBaseMuxSampleQueue::StepsTaken() const {
  CAutoLock lock(&m_lock);
  return m_stepsTaken;
}

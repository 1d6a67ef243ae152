/*
 * Builds a node around room from the store and counts how much of it holds data, so that later
 * writes carry on where the last one ended.
 */
#include "basemux/queue_node.h"

#include <algorithm>

#include "basemux/sample_store.h"
#include "common/result.h"
#include "common/saturating.h"

CBaseMuxSampleQueueNode::CBaseMuxSampleQueueNode(CDiskOrMemoryAllocator* store,
                                                 REFERENCE_TIME start, REFERENCE_TIME duration,
                                                 uint32_t flags, const uint8_t* data, uint32_t size,
                                                 uint32_t capacity, uint32_t userValue,
                                                 HRESULT* result)
    : m_start(start), m_duration(duration), m_flags(flags), m_userValue(userValue) {
  // A size of 100 with a capacity of 40 asks for 100, so that the initial data fits.
  const HRESULT allocated = store->AllocBuffer(&m_block, std::max(size, capacity));
  // A success other than S_OK is reported too, and the node is then filled as usual.
  if (allocated != S_OK) *result = allocated;
  if (FAILED(allocated) || size == 0) return;
  const HRESULT written = data ? m_block.Write(0, {data, size}) : m_block.ZeroFill(size);
  if (FAILED(written)) {
    *result = written;
  } else {
    m_used = size;
  }
}

REFERENCE_TIME CBaseMuxSampleQueueNode::End() const { return SaturatingAdd(m_start, m_duration); }

HRESULT CBaseMuxSampleQueueNode::Fill(ByteView data) {
  RETURN_IF_FAILED(m_block.Write(m_used, data));
  m_used += data.size();
  return S_OK;
}

/*
 * Decides for each request whether a block gets heap memory or a range of the spill file.
 * AllocBuffer tries memory unless the store is in low-memory mode; a refusal there leads to
 * AllocInSpillFile, which also enters the mode. m_modeLock orders spill allocations against mode
 * changes, while m_lowMemory and m_uMemoryUsed are atomics that are also read without it.
 */
#include "basemux/sample_store.h"

#include <new>

#include "common/result.h"
#include "common/trace.h"
#include "common/trace_text.h"

static_assert(std::atomic<int64_t>::is_always_lock_free, "also in the 32-bit module");

HRESULT CDiskOrMemoryAllocator::AllocBuffer(DiskOrMemoryBlock* block, uint32_t size) {
  block->Free();
  if (m_lowMemory && MemoryUsed() < m_limit / 2) {
    TRACE(
        "\nCDiskOrMemoryAllocator::AllocBuffer: I am in low memory mode, but I have allocated only "
        "%s/%s. Switching out of low memory mode",
        TraceSize(MemoryUsed()), TraceSize(m_limit));
    SetMemoryMode(false);
  }
  if (!m_lowMemory && AllocInMemory(block, size)) return S_OK;
  return AllocInSpillFile(block, size);
}

bool CDiskOrMemoryAllocator::AllocInMemory(DiskOrMemoryBlock* block, uint32_t size) {
  // Reaching the limit exactly counts as full: with a limit of 1000 and 900 in use, 99 bytes fit
  // and 100 do not.
  if (MemoryUsed() + size >= m_limit) return false;
  block->m_memory.reset(new (std::nothrow) uint8_t[size]);
  if (!block->m_memory) return false;
  block->m_store = this;
  block->m_size = size;
  m_uMemoryUsed += size;
  return true;
}

HRESULT CDiskOrMemoryAllocator::AllocInSpillFile(DiskOrMemoryBlock* block, uint32_t size) {
  CCounterLock lock(&m_modeLock, /*exclusive=*/!m_lowMemory);
  DISKITEM range;
  const HRESULT hr = m_spillFile.Alloc(&range, size);
  if (SUCCEEDED(hr)) {
    block->m_store = this;
    block->m_fileOffset = range.offset;
    block->m_size = size;
  }
  // The exchange lets just one caller see the change of mode and report it; a failed file
  // allocation enters the mode too.
  if (m_lowMemory.exchange(true)) return hr;
  TRACE(
      "\nCDiskOrMemoryAllocator::AllocBuffer failed to allocated %d bytes, so I switched to low "
      "memory mode. Memory used: %s/%s",
      size, TraceSize(MemoryUsed()), TraceSize(m_limit));
  return FAILED(hr) ? hr : QXMM_S_LOW_MEMORY_MODE;
}

void CDiskOrMemoryAllocator::SetMemoryMode(bool lowMemory) {
  CCounterLock lock(&m_modeLock, /*exclusive=*/true);
  m_lowMemory = lowMemory;
  if (lowMemory) return;
  TRACE("\nCDiskOrMemoryAllocator.SetMemoryMode(FALSE): m_uMemoryUsed=%s", TraceSize(MemoryUsed()));
  m_spillFile.ShrinkTempFile();  // a file that stays large does no harm
}

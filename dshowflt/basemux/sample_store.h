// Where the queues of one filter get room for their samples: memory up to a limit, then the spill
// file. Any thread may use the store; memory is handed out without a lock.
//
// The first block that has to go to the spill file puts the store into low-memory mode. All blocks
// then go there, until less than half the limit is held in memory.
#pragma once

#include <atomic>

#include "basemux/sample_block.h"
#include "basemux/spill_file.h"
#include "common/counter.h"

inline constexpr int64_t kSampleMemoryLimit = 1'500'000'000;

class CDiskOrMemoryAllocator {
 public:
  explicit CDiskOrMemoryAllocator(int64_t memoryLimit = kSampleMemoryLimit)
      : m_limit(memoryLimit) {}

  // Gives the block `size` uninitialised bytes in place of what it held; after a failure it holds
  // nothing. Answers QXMM_S_LOW_MEMORY_MODE when this very call entered that mode.
  HRESULT AllocBuffer(DiskOrMemoryBlock* block, uint32_t size);
  // See DiskOrMemoryBlock::MoveToDisk.
  HRESULT MoveToSpillFile(DiskOrMemoryBlock* block, uint32_t used, uint32_t* budget) {
    return block->MoveToDisk(used, budget);
  }

  // Leaving the mode also shrinks the spill file.
  void SetMemoryMode(bool lowMemory);

  int64_t MemoryUsed() const { return m_uMemoryUsed; }

 private:
  friend class DiskOrMemoryBlock;

  bool AllocInMemory(DiskOrMemoryBlock* block, uint32_t size);
  HRESULT AllocInSpillFile(DiskOrMemoryBlock* block, uint32_t size);

  CCounter m_modeLock;
  CDiskAllocator m_spillFile;
  std::atomic<bool> m_lowMemory = false;
  const int64_t m_limit;
  std::atomic<int64_t> m_uMemoryUsed = 0;
};

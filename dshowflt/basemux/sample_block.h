// The bytes of one queued sample: in memory, in the spill file, or nowhere yet. The sample store
// gives a block its room and must outlive it. A block does no locking.
#pragma once

#include <memory>

#include "common/bytes.h"
#include "platform/platform.h"

class CDiskOrMemoryAllocator;

class DiskOrMemoryBlock {
 public:
  DiskOrMemoryBlock() = default;
  DiskOrMemoryBlock(const DiskOrMemoryBlock&) = delete;
  DiskOrMemoryBlock& operator=(const DiskOrMemoryBlock&) = delete;
  ~DiskOrMemoryBlock() { Free(); }

  uint32_t Size() const { return m_size; }
  bool InMemory() const { return m_memory != nullptr; }
  // All the bytes of a block in memory; empty for any other.
  ByteView Memory() const { return {m_memory.get(), m_memory ? m_size : 0}; }

  // These answer E_POINTER for a block without room, and E_INVALIDARG for bytes beyond its end.
  HRESULT Read(uint32_t offset, MutableByteView bytes) const;
  HRESULT Write(uint32_t offset, ByteView bytes);
  // These two work on the first `size` bytes. The file is written at its current position.
  HRESULT ZeroFill(uint32_t size);
  HRESULT CopyToFile(HANDLE file, uint32_t size) const;

  // Moves a block in memory to the spill file, keeping its first `used` bytes, and takes its size
  // off the budget. A failure changes nothing.
  HRESULT MoveToDisk(uint32_t used, uint32_t* budget);

  // Gives the room back to the store.
  void Free();

 private:
  friend class CDiskOrMemoryAllocator;

  HRESULT CheckRange(uint32_t offset, size_t size) const;
  void FreeMemory();

  CDiskOrMemoryAllocator* m_store = nullptr;  // null while the block has no room
  std::unique_ptr<uint8_t[]> m_memory;
  uint64_t m_fileOffset = 0;
  uint32_t m_size = 0;
};

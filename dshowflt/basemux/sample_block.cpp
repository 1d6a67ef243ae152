/*
 * Serves a request from memory when the block has a buffer there, and otherwise from its range in
 * the store's spill file. The null memory pointer tells the two apart, so the file offset must be
 * set before the buffer goes. MoveToDisk takes a block from the first state to the second, and
 * Free returns whichever kind of room it has.
 */
#include "basemux/sample_block.h"

#include <algorithm>

#include "basemux/sample_store.h"
#include "common/file_io.h"
#include "common/result.h"

HRESULT DiskOrMemoryBlock::CheckRange(uint32_t offset, size_t size) const {
  if (!m_store) return E_POINTER;
  // Subtracting instead of adding keeps a huge size from wrapping round: in a block of 10 bytes,
  // offset 8 leaves room for 2, and offset 10 accepts only an empty range.
  return offset <= m_size && size <= m_size - offset ? S_OK : E_INVALIDARG;
}

HRESULT DiskOrMemoryBlock::Read(uint32_t offset, MutableByteView bytes) const {
  RETURN_IF_FAILED(CheckRange(offset, bytes.size()));
  if (!m_memory) return m_store->m_spillFile.Read(m_fileOffset + offset, bytes);
  std::copy_n(m_memory.get() + offset, bytes.size(), bytes.data());
  return S_OK;
}

HRESULT DiskOrMemoryBlock::Write(uint32_t offset, ByteView bytes) {
  RETURN_IF_FAILED(CheckRange(offset, bytes.size()));
  if (!m_memory) return m_store->m_spillFile.Write(m_fileOffset + offset, bytes);
  std::copy_n(bytes.data(), bytes.size(), m_memory.get() + offset);
  return S_OK;
}

HRESULT DiskOrMemoryBlock::ZeroFill(uint32_t size) {
  RETURN_IF_FAILED(CheckRange(0, size));
  if (!m_memory) return m_store->m_spillFile.ZeroFill(m_fileOffset, 0, size);
  std::fill_n(m_memory.get(), size, uint8_t{0});
  return S_OK;
}

HRESULT DiskOrMemoryBlock::CopyToFile(HANDLE file, uint32_t size) const {
  RETURN_IF_FAILED(CheckRange(0, size));
  if (!m_memory) return m_store->m_spillFile.CopyToFile(file, m_fileOffset, size);
  return WriteFileExactly(file, Memory().first(size));
}

HRESULT DiskOrMemoryBlock::MoveToDisk(uint32_t used, uint32_t* budget) {
  if (!m_memory) return S_OK;
  RETURN_IF_FAILED(CheckRange(0, used));
  CDiskAllocator& spillFile = m_store->m_spillFile;
  DISKITEM range;
  // The range covers the whole block and not just the used part, so a partly filled node can still
  // be filled on disk.
  RETURN_IF_FAILED(spillFile.Alloc(&range, m_size));
  if (const HRESULT hr = spillFile.Write(range.offset, Memory().first(used)); FAILED(hr)) {
    // The memory is untouched so far, so only the new range has to be given back.
    spillFile.Free(range);
    return hr;
  }
  m_fileOffset = range.offset;
  FreeMemory();
  *budget -= std::min(*budget, m_size);
  return S_OK;
}

void DiskOrMemoryBlock::Free() {
  if (m_memory) {
    FreeMemory();
  } else if (m_store) {
    // A range that cannot be listed as free only wastes disk space.
    m_store->m_spillFile.Free({m_fileOffset, m_size});
  }
  // Without a store a second call, such as the destructor's, does nothing.
  m_store = nullptr;
  m_size = 0;
}

void DiskOrMemoryBlock::FreeMemory() {
  m_memory.reset();
  // Needs the store and the size, so Free clears those afterwards.
  m_store->m_uMemoryUsed -= m_size;
}

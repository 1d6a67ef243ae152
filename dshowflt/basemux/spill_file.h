// The temporary file that holds queued samples for which memory has no room. It is created with the
// first range and deletes itself when it is closed. Any thread may use it.
#pragma once

#include "basemux/free_list.h"
#include "common/bytes.h"
#include "common/crit_sec.h"
#include "common/unique_handle.h"

// Creates an empty file under a fresh spill-file name.
HRESULT GetSpillFileName(char (&path)[MAX_PATH]);

class CDiskAllocator {
 public:
  // Hands out the first gap that is large enough, or else grows the file. The range holds whatever
  // the file held there. A failure hands out nothing.
  HRESULT Alloc(DISKITEM* range, uint32_t size);
  // After E_OUTOFMEMORY the range stays unused for as long as the file lives.
  HRESULT Free(DISKITEM range);

  HRESULT Read(uint64_t offset, MutableByteView bytes);
  HRESULT Write(uint64_t offset, ByteView bytes);
  HRESULT ZeroFill(uint64_t offset, uint8_t byte, uint32_t size);
  // Both write at the target's current position.
  HRESULT CopyToFile(HANDLE target, uint64_t offset, uint32_t size);
  HRESULT CopyToStream(IStream* target, uint64_t offset, uint32_t size);

  // Cuts off a gap at the end of the file, and deletes a file with no range in use. Answers 1 when
  // it did so or there is no file, and 0 when the file ends in no gap.
  HRESULT ShrinkTempFile();

  // Does nothing when the file exists.
  HRESULT CreateTempFile();
  HRESULT SetFileSize(uint64_t size);

  // The numbers of ranges handed out and of gaps.
  int32_t GetLiveCount() const;
  int32_t GetFreeCount() const;

 private:
  HRESULT FindFree(DISKITEM* range, uint32_t size);
  HRESULT Grow(DISKITEM* range, uint32_t size);
  template <class WritePiece>
  HRESULT CopyOut(uint64_t offset, uint32_t size, WritePiece writePiece);

  mutable CCritSec m_lock;
  UniqueHandle m_file;
  uint64_t m_fileSize = 0;
  int32_t m_liveCount = 0;
  FreeList m_gaps;
};

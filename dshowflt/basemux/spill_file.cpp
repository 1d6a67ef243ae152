/*
 * Hands out byte ranges of one temporary file and moves bytes in and out of them. Alloc takes a
 * range from m_gaps or lengthens the file, Free turns a range back into a gap, and ShrinkTempFile
 * gives up space at the end. m_lock guards the handle, size, count and gaps as well as the file
 * position, and must be recursive, since methods that hold it call others that take it again.
 */
#include "basemux/spill_file.h"

#include <algorithm>
#include <cstring>

#include "common/file_io.h"
#include "common/result.h"
#include "common/trace.h"
#include "common/trace_text.h"

namespace {

// Pieces lie on the stack of a streaming thread that is not ours.
constexpr uint32_t kPieceSize = 32 * 1024;

// Both values pass SUCCEEDED, so a caller that wants to know which it was must compare the number.
constexpr HRESULT kNothingToShrink = 0;
constexpr HRESULT kShrunk = 1;

}  // namespace

HRESULT GetSpillFileName(char (&path)[MAX_PATH]) { return MakeTempFileName("QBuf", path); }

HRESULT CDiskAllocator::CreateTempFile() {
  CAutoLock lock(&m_lock);
  if (m_file) return S_OK;
  char path[MAX_PATH];
  if (const HRESULT hr = GetSpillFileName(path); FAILED(hr)) {
    TRACE("\nCDiskAllocator::CDiskAllocator: Error %s generating temp filename", TraceHr(hr));
    return hr;
  }
  // The name comes with an empty file already made, so CREATE_ALWAYS opens over it. Closing the
  // handle is what deletes it.
  m_file = UniqueHandle(CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  if (!m_file) {
    const HRESULT hr = FailureFromLastError();
    TRACE("\nCDiskAllocator::CDiskAllocator: Error %s creating file %s", TraceHr(hr), path);
    // Without a handle nothing is deleted on close, so the empty file is removed here; hr was
    // taken first because this call may change the last error.
    DeleteFileA(path);
    return hr;
  }
  TRACE("\nCDiskAllocator::CDiskAllocator: Created file %s successfully", path);
  return S_OK;
}

HRESULT CDiskAllocator::SetFileSize(uint64_t size) {
  CAutoLock lock(&m_lock);
  RETURN_IF_FAILED(SeekFile(m_file.Get(), size));
  if (!SetEndOfFile(m_file.Get())) return FailureFromLastError();
  m_fileSize = size;
  return S_OK;
}

HRESULT CDiskAllocator::Alloc(DISKITEM* range, uint32_t size) {
  CAutoLock lock(&m_lock);
  RETURN_IF_FAILED(CreateTempFile());
  if (FindFree(range, size) == QXMM_E_ITEM_NOT_FOUND) RETURN_IF_FAILED(Grow(range, size));
  ++m_liveCount;
  return S_OK;
}

HRESULT CDiskAllocator::FindFree(DISKITEM* range, uint32_t size) {
  const auto gap = m_gaps.FirstFit(size);
  if (!gap) return QXMM_E_ITEM_NOT_FOUND;
  m_gaps.Take(gap->offset, size);
  *range = {gap->offset, size};
  return S_OK;
}

// A gap at the end of the file becomes the front of the new range.
HRESULT CDiskAllocator::Grow(DISKITEM* range, uint32_t size) {
  // FindFree has failed by now, so a gap at the end is too small by itself. With a file of 1000
  // bytes, a gap at 900..1000 and a request for 300, the range starts at 900 and the file grows to
  // 1200.
  const auto last = m_gaps.Last();
  const bool endsInGap = last && last->End() >= m_fileSize;
  const DISKITEM grown = {endsInGap ? last->offset : m_fileSize, size};
  RETURN_IF_FAILED(SetFileSize(grown.End()));
  // Taken only once the file has grown, so that a failure leaves the gaps as they were.
  if (endsInGap) m_gaps.Take(last->offset, last->size);
  *range = grown;
  return S_OK;
}

HRESULT CDiskAllocator::Free(DISKITEM range) {
  CAutoLock lock(&m_lock);
  // Counted down before Add, which may fail: ShrinkTempFile must still see when the file falls out
  // of use.
  --m_liveCount;
  return m_gaps.Add(range);
}

HRESULT CDiskAllocator::ShrinkTempFile() {
  CAutoLock lock(&m_lock);
  if (!m_file) return kShrunk;
  const auto last = m_gaps.Last();
  if (last) {
    TRACE("\nCDiskAllocator::ShrinkTempFile: FileSize=%s LastItem=%s..%s!", TraceSize(m_fileSize),
          TraceSize(last->offset), TraceSize(last->End()));
  }
  // The gaps cannot tell: a range that was freed while memory was out is not among them.
  if (m_liveCount == 0) {
    // Size and gaps start afresh along with the handle, because the next Alloc creates a new file.
    m_file.Reset();
    m_fileSize = 0;
    m_gaps = {};
    TRACE("\nCDiskAllocator::ShrinkTempFile: Deleted temp file!");
    return kShrunk;
  }
  if (!last) return kNothingToShrink;
  if (last->End() < m_fileSize) {
    TRACE(
        "\nCDiskAllocator::ShrinkTempFile: Do nothing, because there is still allocated data after "
        "the last free item (offset=%s, size=%s)!",
        TraceSize(last->End()), TraceSize(m_fileSize - last->End()));
    return kNothingToShrink;
  }
  RETURN_IF_FAILED(SetFileSize(last->offset));
  TRACE("\nCDiskAllocator::ShrinkTempFile: Shrinked temp file to FileSize=%s",
        TraceSize(m_fileSize));
  m_gaps.Take(last->offset, last->size);
  return kShrunk;
}

HRESULT CDiskAllocator::Read(uint64_t offset, MutableByteView bytes) {
  CAutoLock lock(&m_lock);
  return ReadFileAt(m_file.Get(), offset, bytes);
}

HRESULT CDiskAllocator::Write(uint64_t offset, ByteView bytes) {
  CAutoLock lock(&m_lock);
  RETURN_IF_FAILED(SeekFile(m_file.Get(), offset));
  return WriteFileExactly(m_file.Get(), bytes);
}

HRESULT CDiskAllocator::ZeroFill(uint64_t offset, uint8_t byte, uint32_t size) {
  CAutoLock lock(&m_lock);
  RETURN_IF_FAILED(SeekFile(m_file.Get(), offset));
  uint8_t filler[kPieceSize];
  std::memset(filler, byte, std::min(size, kPieceSize));
  // A size of 80 KB goes out as pieces of 32, 32 and 16 KB, each written where the last one ended.
  while (size > 0) {
    const ByteView piece(filler, std::min(size, kPieceSize));
    RETURN_IF_FAILED(WriteFileExactly(m_file.Get(), piece));
    size -= piece.size();
  }
  return S_OK;
}

// writePiece runs under m_lock and must not move this file's position, because each read goes on
// where the last one ended. After a failure the target keeps the pieces already written.
template <class WritePiece>
HRESULT CDiskAllocator::CopyOut(uint64_t offset, uint32_t size, WritePiece writePiece) {
  CAutoLock lock(&m_lock);
  RETURN_IF_FAILED(SeekFile(m_file.Get(), offset));
  uint8_t buffer[kPieceSize];
  while (size > 0) {
    const MutableByteView piece(buffer, std::min(size, kPieceSize));
    RETURN_IF_FAILED(ReadFileExactly(m_file.Get(), piece));
    RETURN_IF_FAILED(writePiece(piece));
    size -= piece.size();
  }
  return S_OK;
}

HRESULT CDiskAllocator::CopyToFile(HANDLE target, uint64_t offset, uint32_t size) {
  return CopyOut(offset, size, [=](ByteView piece) { return WriteFileExactly(target, piece); });
}

HRESULT CDiskAllocator::CopyToStream(IStream* target, uint64_t offset, uint32_t size) {
  return CopyOut(offset, size, [=](ByteView piece) { return WriteStreamExactly(target, piece); });
}

int32_t CDiskAllocator::GetLiveCount() const {
  CAutoLock lock(&m_lock);
  return m_liveCount;
}

int32_t CDiskAllocator::GetFreeCount() const {
  CAutoLock lock(&m_lock);
  return m_gaps.Count();
}

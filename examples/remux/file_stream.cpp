/*
 * Implements a stream over a file handle, with sample writes done on the thread of a backlog.
 * WriteLater queues a job that takes the sample's start time as a byte position and writes there.
 * Read, Write, Seek and SetSize first wait for the backlog to empty, which is what lets them share
 * the position, size and result with the jobs without a lock.
 */
#include "remux/file_stream.h"

#include <algorithm>

#include "common/file_io.h"

FileStream::FileStream(IUnknown* outer, HANDLE file, bool canSeek) : CUnknown(outer), m_file(file) {
  if (!canSeek) m_leadingBoxes.emplace();
}

HRESULT FileStream::WriteLater(IMediaSample* sample) {
  // The job holds a reference, so the allocator cannot hand out the buffer again before it is
  // written.
  return m_backlog.Add([this, held = ComPtr(sample)] { return WriteSample(held.Get()); });
}

uint64_t FileStream::Size() const {
  m_backlog.Wait();
  return m_size;
}

HRESULT FileStream::Result() const {
  m_backlog.Wait();
  return m_result;
}

HRESULT FileStream::WriteSample(IMediaSample* sample) {
  BYTE* bytes = nullptr;
  REFERENCE_TIME start = 0;
  REFERENCE_TIME stop = 0;
  RETURN_IF_FAILED(Record(sample->GetPointer(&bytes)));
  RETURN_IF_FAILED(Record(sample->GetTime(&start, &stop)));
  return WriteAt(start, {bytes, static_cast<size_t>(sample->GetActualDataLength())});
}

uint64_t FileStream::ReadableSize() const {
  return m_leadingBoxes ? m_leadingBoxes->Bytes().size() : Size();
}

HRESULT FileStream::ReadAt(uint64_t position, MutableByteView bytes) {
  if (!m_leadingBoxes) {
    RETURN_IF_FAILED(Result());
    RETURN_IF_FAILED(MoveTo(position));
    ULONG read = 0;
    RETURN_IF_FAILED(Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read));
    return read == bytes.size() ? S_OK : S_FALSE;
  }
  const ByteView kept = m_leadingBoxes->Bytes();
  const ByteView found = kept.subspan(std::min<uint64_t>(position, kept.size()));
  const size_t count = std::min(found.size(), bytes.size());
  std::copy_n(found.begin(), count, bytes.begin());
  return count == bytes.size() ? S_OK : S_FALSE;
}

HRESULT FileStream::WriteAt(uint64_t position, ByteView bytes) {
  RETURN_IF_FAILED(MoveTo(position));
  RETURN_IF_FAILED(Record(WriteFileExactly(m_file, bytes)));
  if (m_leadingBoxes)
    RETURN_IF_FAILED(CatchOutOfMemory([&] { m_leadingBoxes->Take(position, bytes); }));
  m_position += bytes.size();
  // An empty write behind the end puts nothing in the file, so it must not raise the size.
  if (!bytes.empty()) m_size = std::max(m_size, m_position);
  return S_OK;
}

STDMETHODIMP FileStream::Read(void* bytes, ULONG count, ULONG* read) {
  if (read) *read = 0;
  RETURN_IF_FAILED(Result());
  // Reading past the end succeeds with fewer bytes: at 90 of 100, a count of 64 becomes 10. The
  // inner minimum keeps the subtraction from wrapping after a seek behind the end.
  count = static_cast<ULONG>(std::min<uint64_t>(count, m_size - std::min(m_position, m_size)));
  RETURN_IF_FAILED(Record(ReadFileExactly(m_file, {static_cast<uint8_t*>(bytes), count})));
  m_position += count;
  if (read) *read = count;
  return S_OK;
}

STDMETHODIMP FileStream::Write(const void* bytes, ULONG count, ULONG* written) {
  m_backlog.Wait();
  const HRESULT hr = WriteAt(m_position, {static_cast<const uint8_t*>(bytes), count});
  if (written) *written = SUCCEEDED(hr) ? count : 0;
  return hr;
}

STDMETHODIMP FileStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) {
  m_backlog.Wait();
  // Indexed by STREAM_SEEK_SET, STREAM_SEEK_CUR and STREAM_SEEK_END, which are 0, 1 and 2.
  const uint64_t origins[] = {0, m_position, m_size};
  if (origin >= std::size(origins)) return STG_E_INVALIDFUNCTION;
  RETURN_IF_FAILED(MoveTo(origins[origin] + move.QuadPart));
  if (position) position->QuadPart = m_position;
  return S_OK;
}

STDMETHODIMP FileStream::SetSize(ULARGE_INTEGER size) {
  if (size.QuadPart == Size()) return m_result;
  const uint64_t position = m_position;
  // SetEndOfFile acts at the file pointer, so that moves to the new size and afterwards back.
  RETURN_IF_FAILED(MoveTo(size.QuadPart));
  RETURN_IF_FAILED(Record(SetEndOfFile(m_file) ? S_OK : FailureFromLastError()));
  m_size = size.QuadPart;
  return MoveTo(position);
}

// Answers the first failure rather than `hr`, so a later step that succeeds still stops its
// caller.
HRESULT FileStream::Record(HRESULT hr) {
  if (SUCCEEDED(m_result)) m_result = hr;
  return m_result;
}

HRESULT FileStream::MoveTo(uint64_t position) {
  // Skipping a needless seek lets a file that cannot seek be written front to back.
  RETURN_IF_FAILED(Record(position == m_position ? S_OK : SeekFile(m_file, position)));
  m_position = position;
  return S_OK;
}

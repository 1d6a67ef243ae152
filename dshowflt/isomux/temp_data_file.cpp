/*
 * Keeps a byte count beside an append-only temporary file so that the two agree even after a
 * failed write, then replays the file from its start into a box stream. Creation has to succeed
 * before anything is appended. Both append methods end in one shared step that moves the count on
 * and repairs the file position.
 */
#include "isomux/temp_data_file.h"

#include <algorithm>

#include "basemux/sample_block.h"
#include "common/file_io.h"
#include "common/result.h"
#include "isomux/boxes/box_stream.h"

HRESULT CTempDataFile::CreateTempDataFile() {
  DeleteTempDataFile();
  RETURN_IF_FAILED(MakeTempFileName("iso", m_path));
  m_file = UniqueHandle(CreateFileA(m_path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (m_file) return S_OK;
  // Read before the deletion, which may overwrite the thread's last error.
  const HRESULT hr = FailureFromLastError();
  DeleteFileA(m_path);
  return hr;
}

void CTempDataFile::DeleteTempDataFile() {
  if (!m_file) return;
  m_file.Reset();
  DeleteFileA(m_path);
  m_size = 0;
}

HRESULT CTempDataFile::WriteToTempFile(ByteView bytes) {
  return Advance(bytes.size(), WriteFileExactly(m_file.Get(), bytes));
}

HRESULT CTempDataFile::WriteNodeToTempFile(const DiskOrMemoryBlock& block, uint32_t size) {
  return Advance(size, block.CopyToFile(m_file.Get(), size));
}

HRESULT CTempDataFile::Advance(uint64_t count, HRESULT outcome) {
  m_size += count;
  // Moves the end to where a full write would have left it: if 100 bytes fail at size 400, the
  // next append still starts at 500.
  if (FAILED(outcome) && SUCCEEDED(SeekFile(m_file.Get(), m_size))) SetEndOfFile(m_file.Get());
  return outcome;
}

HRESULT CTempDataFile::CopyTempDataFile(CBoxStream* sink, MutableByteView buffer) {
  HRESULT result = SeekFile(m_file.Get(), 0);
  // After a failure the file's position is not known, and the next piece is sought first.
  bool inPlace = SUCCEEDED(result);
  for (uint64_t offset = 0; offset < m_size;) {
    // The buffer must not be empty, or the offset would stand still.
    const MutableByteView piece = buffer.first(std::min<uint64_t>(m_size - offset, buffer.size()));
    const HRESULT read =
        inPlace ? ReadFileExactly(m_file.Get(), piece) : ReadFileAt(m_file.Get(), offset, piece);
    inPlace = SUCCEEDED(read);
    if (!inPlace) std::ranges::fill(piece, 0);
    KeepFirstFailure(&result, read);
    KeepFirstFailure(&result, sink->Write(piece));
    offset += piece.size();
  }
  return result;
}

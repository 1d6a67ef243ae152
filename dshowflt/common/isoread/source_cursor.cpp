/*
 * Reads bytes and big-endian numbers from a bounded range of a source. Reads and skips pass
 * through Expect, which checks the range and the stored result, so after the first failure the
 * position stands still.
 */
#include "common/isoread/source_cursor.h"

#include <algorithm>

#include "common/byte_cursor.h"

// A negative position becomes 0 and fails the cursor. The size is cut so that the end cannot
// overflow.
SourceCursor::SourceCursor(IAsyncReader* source, int64_t position, int64_t size)
    : m_source(source),
      m_position(std::max<int64_t>(position, 0)),
      m_end(m_position + std::clamp<int64_t>(size, 0, INT64_MAX - m_position)) {
  if (position < 0) Fail(VFW_E_INVALID_FILE_FORMAT);
}

HRESULT SourceCursor::Fail(HRESULT result) {
  if (m_result == S_OK) m_result = result;
  return m_result;
}

bool SourceCursor::Expect(uint64_t count) {
  if (count > Remaining()) Fail(STG_E_INVALIDHEADER);
  return m_result == S_OK;
}

void SourceCursor::Skip(uint64_t count) {
  if (Expect(count)) m_position += static_cast<int64_t>(count);
}

SourceCursor SourceCursor::Take(uint64_t count) {
  // The copy keeps the start position and any earlier failure, while this cursor moves on.
  SourceCursor part = *this;
  if (count > Remaining()) part.Fail(VFW_E_INVALID_FILE_FORMAT);
  m_position += static_cast<int64_t>(std::min(count, Remaining()));
  part.m_end = m_position;
  return part;
}

HRESULT SourceCursor::Read(MutableByteView bytes) {
  constexpr size_t kLongestRead = 1 << 30;  // a source counts in 31 bits
  while (Expect(bytes.size()) && !bytes.empty()) {
    const auto count = static_cast<LONG>(std::min(bytes.size(), kLongestRead));
    // Fail answers the stored result, so a short read, S_FALSE, also leaves the position alone,
    // and the next Expect ends the loop.
    if (Fail(m_source->SyncRead(m_position, count, bytes.data())) == S_OK) m_position += count;
    bytes = bytes.subspan(count);
  }
  return m_result;
}

uint64_t SourceCursor::ReadUInt(size_t size) {
  uint8_t bytes[8];
  return Read({bytes, size}) == S_OK ? ByteCursor(bytes).ReadUInt(size) : 0;
}

HRESULT GetSourceLength(IAsyncReader* source, int64_t* length) {
  LONGLONG total = 0;
  LONGLONG available = 0;
  RETURN_IF_FAILED(source->Length(&total, &available));
  *length = total;
  return total < 0 ? E_UNEXPECTED : S_OK;
}

SourceCursor WholeSource(IAsyncReader* source) {
  int64_t length = 0;
  const HRESULT hr = GetSourceLength(source, &length);
  // A negative length gives an empty range, and the reason is stored afterwards.
  SourceCursor cursor(source, 0, length);
  cursor.Fail(hr);
  return cursor;
}

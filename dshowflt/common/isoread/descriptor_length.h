#pragma once

#include "common/byte_cursor.h"
#include "common/isoread/source_cursor.h"

// The length of an MPEG-4 descriptor: seven bits to a byte, the most significant first, with the
// top bit set while more follow. Reading also stops when one more byte would pass the limit.
class DescriptorLengthReader {
 public:
  explicit DescriptorLengthReader(uint64_t limit) : m_limit(limit) {}

  uint64_t Length() const { return m_length; }

  HRESULT Parse(ByteCursor* cursor) {
    Take(cursor);
    return cursor->Ok() ? S_OK : STG_E_INVALIDHEADER;
  }
  HRESULT Read(SourceCursor* cursor) {
    Take(cursor);
    return cursor->Result();
  }

 private:
  template <class Cursor>
  void Take(Cursor* cursor) {
    m_length = 0;
    uint8_t byte = 0;
    do {
      byte = cursor->ReadU8();
      m_length = m_length << 7 | (byte & 0x7F);
    } while ((byte & 0x80) && m_length <= m_limit >> 7);
  }

  uint64_t m_limit;
  uint64_t m_length = 0;
};

#include "remux/leading_boxes.h"

#include "common/byte_cursor.h"
#include "common/fourcc.h"

void LeadingBoxes::Take(uint64_t position, ByteView bytes) {
  if (m_done) return;
  if (position != m_bytes.size()) {
    m_done = true;
    return;
  }
  m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
  FindMediaData();
}

// Walks the box headers that have arrived, and lets go of everything from the media data on. So
// does a box that runs to the end of the file, or one too small to be a box.
void LeadingBoxes::FindMediaData() {
  constexpr size_t kHeaderSize = 8;
  while (!m_done && m_bytes.size() >= kHeaderSize && m_nextBox <= m_bytes.size() - kHeaderSize) {
    ByteCursor header(ByteView(m_bytes).subspan(m_nextBox));
    uint64_t size = header.ReadU32();
    const uint32_t type = header.ReadU32();
    if (size == 1) {
      if (header.Remaining() < 8) return;
      size = header.ReadU64();
    }
    m_done = type == FourCC("mdat") || size < kHeaderSize || size > UINT64_MAX - m_nextBox;
    if (m_done) m_bytes.resize(m_nextBox);
    m_nextBox += size;
  }
}

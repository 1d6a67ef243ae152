#pragma once

#include <vector>

#include "common/bytes.h"

// The top-level boxes in front of the media data of a file that is written front to back, kept as
// they pass. A file whose headers come first has all of them there.
class LeadingBoxes {
 public:
  // The bytes of the file at `position`, which must follow the bytes taken before; anything else
  // ends the keeping.
  void Take(uint64_t position, ByteView bytes);

  ByteView Bytes() const { return m_bytes; }

 private:
  void FindMediaData();

  std::vector<uint8_t> m_bytes;
  uint64_t m_nextBox = 0;  // where the next top-level box begins
  bool m_done = false;
};

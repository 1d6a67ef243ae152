#pragma once

#include "common/persist/encoder.h"

// Two hexadecimal digits for each byte. Every call stands alone: without an output it writes what
// fits into 1,240 bytes at Data(), and GetEncoded and GetDecoded have nothing to fetch.
class CQXBinaryEncoder : public CQXEncBase {
 public:
  int32_t Encode(ByteView source, MutableByteView output = {}) override;
  // Stops at the first pair that is not two digits, and makes the high half of one last byte out of
  // that pair's first character (15 if it is no digit).
  int32_t Decode(ByteView text, MutableByteView output = {}) override;
};

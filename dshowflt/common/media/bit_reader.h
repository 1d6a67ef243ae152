// Reading bits that came from outside, the most significant first and never past their end. Beyond
// the end every bit is zero and Ok() is false for good, so that a parser may read a whole structure
// and ask once.
#pragma once

#include "common/byte_cursor.h"

class BitReader {
 public:
  explicit BitReader(ByteView bytes) : BitReader(bytes, false) {}

  bool Ok() const { return m_cursor.Ok(); }

  bool ReadBit();
  // Of more than 32 bits the last 32 are answered.
  uint32_t ReadBits(uint32_t count);
  void SkipBits(uint64_t count);
  // An Exp-Golomb code number, ue(v). One that does not fit 32 bits answers UINT32_MAX and gives up
  // the rest of the bytes.
  uint32_t ReadUE();

 protected:
  BitReader(ByteView bytes, bool escaped) : m_cursor(bytes), m_escaped(escaped) {}

 private:
  void LoadByte();

  ByteCursor m_cursor;
  bool m_escaped;
  uint8_t m_byte = 0;
  int m_bitsLeft = 0;
  int m_zeroRun = 0;
};

// Reads the payload of a NAL unit, passing over the emulation-prevention byte of each 00 00 03.
class RbspBitReader : public BitReader {
 public:
  explicit RbspBitReader(ByteView payload) : BitReader(payload, true) {}
};

/*
 * Delivers bits from a byte cursor, one loaded byte at a time, optionally dropping
 * emulation-prevention bytes.
 */
#include "common/media/bit_reader.h"

#include <algorithm>

void BitReader::LoadByte() {
  m_byte = m_cursor.ReadU8();
  if (m_escaped && m_zeroRun == 2 && m_byte == 3) {
    m_byte = m_cursor.ReadU8();
    m_zeroRun = 0;
  }
  m_zeroRun = m_byte == 0 ? std::min(m_zeroRun + 1, 2) : 0;
  m_bitsLeft = 8;
}

bool BitReader::ReadBit() {
  if (m_bitsLeft == 0) LoadByte();
  return m_byte >> --m_bitsLeft & 1;
}

uint32_t BitReader::ReadBits(uint32_t count) {
  if (count > 32) SkipBits(count - 32);
  uint32_t value = 0;
  for (uint32_t i = 0; i < std::min(count, 32u); ++i) value = value << 1 | ReadBit();
  return value;
}

void BitReader::SkipBits(uint64_t count) {
  // Stopping at the end keeps a huge count from looping on.
  for (; count > 0 && Ok(); --count) ReadBit();
}

uint32_t BitReader::ReadUE() {
  uint32_t zeros = 0;
  while (!ReadBit() && Ok()) {
    if (++zeros == 32) {
      m_cursor.Skip(UINT64_MAX);
      m_bitsLeft = 0;
      return UINT32_MAX;
    }
  }
  // The loop has consumed the leading 1 bit. For 00101, zeros is 2 and the result is 3 + 1 = 4.
  return (1u << zeros) - 1 + ReadBits(zeros);
}

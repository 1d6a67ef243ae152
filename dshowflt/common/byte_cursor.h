#pragma once

#include <cstring>
#include <type_traits>

#include "common/bytes.h"

// Reads bytes that came from outside, front to back and never past their end. A read that does not
// fit answers zero (or nothing), uses up the rest and clears Ok() for good, so that a parser may
// read a whole structure and ask once. Numbers are big-endian unless the name says otherwise.
class ByteCursor {
 public:
  explicit ByteCursor(ByteView bytes) : m_bytes(bytes) {}

  bool Ok() const { return m_ok; }
  bool AtEnd() const { return Remaining() == 0; }
  size_t Position() const { return m_position; }
  size_t Remaining() const { return m_bytes.size() - m_position; }
  ByteView Rest() const { return m_bytes.subspan(m_position); }

  ByteView ReadBytes(uint64_t count) {
    if (count > Remaining()) {
      m_position = m_bytes.size();
      m_ok = false;
      return {};
    }
    const ByteView bytes = Rest().first(static_cast<size_t>(count));
    m_position += bytes.size();
    return bytes;
  }
  void Skip(uint64_t count) { ReadBytes(count); }

  // A number of up to eight bytes.
  uint64_t ReadUInt(size_t size) {
    uint64_t value = 0;
    for (const uint8_t byte : ReadBytes(size)) value = value << 8 | byte;
    return value;
  }
  uint8_t ReadU8() { return static_cast<uint8_t>(ReadUInt(1)); }
  uint16_t ReadU16() { return static_cast<uint16_t>(ReadUInt(2)); }
  uint32_t ReadU24() { return static_cast<uint32_t>(ReadUInt(3)); }
  uint32_t ReadU32() { return static_cast<uint32_t>(ReadUInt(4)); }
  uint64_t ReadU64() { return ReadUInt(8); }

  // A structure or a little-endian number, as it lies in memory.
  template <class T>
  T ReadObject() {
    static_assert(std::is_trivially_copyable_v<T>);
    T object{};
    const ByteView bytes = ReadBytes(sizeof object);
    if (!bytes.empty()) std::memcpy(&object, bytes.data(), sizeof object);
    return object;
  }

 private:
  ByteView m_bytes;
  size_t m_position = 0;
  bool m_ok = true;
};

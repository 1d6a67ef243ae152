// Views of bytes, and the big-endian form of numbers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

using ByteView = std::span<const uint8_t>;
using MutableByteView = std::span<uint8_t>;

inline ByteView BytesOfText(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The bytes of an object as they lie in memory.
template <class T>
ByteView BytesOfObject(const T& object) {
  return {reinterpret_cast<const uint8_t*>(&object), sizeof object};
}

// The low `Size` bytes of a number, the most significant first.
template <size_t Size>
constexpr std::array<uint8_t, Size> BigEndian(uint64_t value) {
  std::array<uint8_t, Size> bytes{};
#pragma GCC unroll 8
  for (size_t i = 0; i < Size; ++i) bytes[i] = static_cast<uint8_t>(value >> 8 * (Size - 1 - i));
  return bytes;
}

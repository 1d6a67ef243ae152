#pragma once

#include <initializer_list>

#include "common/bytes.h"
#include "platform/platform.h"

// Where boxes are written to. Most fields arrive as small writes of their own, so an implementation
// should buffer. Numbers are written big-endian.
class CBoxStream {
 public:
  // Takes all the bytes or fails. The base answers E_NOTIMPL.
  virtual HRESULT Write(ByteView bytes);
  virtual ~CBoxStream() = default;

  HRESULT WriteU8(uint8_t value) { return Write(BigEndian<1>(value)); }
  HRESULT WriteU16(uint16_t value) { return Write(BigEndian<2>(value)); }
  HRESULT WriteU24(uint32_t value) { return Write(BigEndian<3>(value)); }
  HRESULT WriteU32(uint32_t value) { return Write(BigEndian<4>(value)); }
  HRESULT WriteU64(uint64_t value) { return Write(BigEndian<8>(value)); }
  HRESULT WriteU32s(std::initializer_list<uint32_t> values);
  HRESULT WriteGuid(const GUID& guid);
  // An ANSI text, with its terminator.
  HRESULT WriteModifiedUtf8String(const char* text);

  template <size_t Count>
  HRESULT WriteZeros() {
    return Write(std::array<uint8_t, Count>{});
  }
  // Bytes that may be none, in which case the stream is not called.
  HRESULT WriteIfAny(ByteView bytes) { return bytes.empty() ? S_OK : Write(bytes); }
};

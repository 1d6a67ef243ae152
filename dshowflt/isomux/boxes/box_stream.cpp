/*
 * Breaks compound values and texts down into calls of the virtual Write, whose first failure ends
 * the sequence.
 */
#include "isomux/boxes/box_stream.h"

#include <algorithm>

#include "common/result.h"
#include "isomux/boxes/modified_utf8.h"

HRESULT CBoxStream::Write(ByteView /*bytes*/) { return E_NOTIMPL; }

HRESULT CBoxStream::WriteU32s(std::initializer_list<uint32_t> values) {
  for (const uint32_t value : values) RETURN_IF_FAILED(WriteU32(value));
  return S_OK;
}

HRESULT CBoxStream::WriteGuid(const GUID& guid) {
  // The first three fields are integers and need big-endian order: 0x11223344, 0x5566, 0x7788
  // become 11 22 33 44 55 66 77 88. Data4 is already bytes.
  const uint64_t numbers = uint64_t{guid.Data1} << 32 | uint64_t{guid.Data2} << 16 | guid.Data3;
  std::array<uint8_t, 16> bytes;
  std::ranges::copy(guid.Data4, std::ranges::copy(BigEndian<8>(numbers), bytes.begin()).out);
  return Write(bytes);
}

HRESULT CBoxStream::WriteModifiedUtf8String(const char* text) {
  // ASCII is its own encoding. That spares writing the headers of a file any need for memory.
  const std::string_view plain = text ? text : "";
  if (text && std::ranges::all_of(plain, [](uint8_t byte) { return byte < 0x80; })) {
    // One more than the length takes in the terminator: "ab" gives three bytes.
    return Write(BytesOfText({text, plain.size() + 1}));
  }
  const std::unique_ptr<char[]> converted = AnsiToModifiedUtf8(text);
  if (!converted) return E_OUTOFMEMORY;
  return Write(BytesOfText({converted.get(), std::string_view(converted.get()).size() + 1}));
}

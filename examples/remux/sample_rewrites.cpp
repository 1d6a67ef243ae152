/*
 * Conversions of one sample within its own buffer: the caller passes the count of valid bytes and
 * goes on with the count it gets back.
 */
#include "remux/sample_rewrites.h"

#include <algorithm>

#include "common/byte_cursor.h"
#include "remux/utf8.h"

namespace {

template <size_t Width>
size_t SwapBytes(MutableByteView buffer, size_t size) {
  // A remainder short of a whole value stays as it is: of 8 bytes at Width 3, two values are
  // swapped and the last 2 bytes left.
  for (size_t at = 0; at + Width <= size; at += Width)
    std::ranges::reverse(buffer.subspan(at, Width));
  return size;
}

size_t FlipSigns(MutableByteView buffer, size_t size) {
  for (uint8_t& byte : buffer.first(size)) byte ^= 0x80;
  return size;
}

}  // namespace

SampleRewrite RewriteOfSignedBigEndianPcm(int bitsPerSample) {
  constexpr SampleRewrite kByWidth[] = {nullptr, FlipSigns, SwapBytes<2>, SwapBytes<3>,
                                        SwapBytes<4>};
  return bitsPerSample % 8 == 0 && bitsPerSample <= 32 ? kByWidth[bitsPerSample / 8] : nullptr;
}

size_t MakeChromaUnsigned(MutableByteView buffer, size_t size) {
  for (size_t at = 1; at < size; at += 2) buffer[at] ^= 0x80;
  return size;
}

size_t ExtractText(MutableByteView buffer, size_t size) {
  ByteCursor sample(buffer.first(size));
  const size_t length = sample.ReadU16();
  ByteView text = sample.ReadBytes(std::min(length, sample.Remaining()));

  // The result is built apart from the buffer, since 2 bytes of UTF-16 can become 3 of UTF-8 and
  // would overwrite units not yet read.
  std::string converted;
  if (ByteCursor units(text); units.ReadU16() == 0xFEFF) {
    WideString wide;
    while (units.Remaining() >= 2) wide += static_cast<WCHAR>(units.ReadU16());
    converted = ToUtf8(wide);
    text = BytesOfText(converted);
  }
  std::ranges::copy(text, buffer.begin());
  return text.size();
}

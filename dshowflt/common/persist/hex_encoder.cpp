#include "common/persist/hex_encoder.h"

#include <algorithm>
#include <optional>

namespace {

std::optional<uint8_t> DigitValue(uint8_t character) {
  if (character >= '0' && character <= '9') return character - '0';
  const uint8_t lower = character | 0x20;
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return std::nullopt;
}

}  // namespace

int32_t CQXBinaryEncoder::Encode(ByteView source, MutableByteView output) {
  if (!PrepareOutput(&output)) return 0;
  int32_t count = 0;
  for (const uint8_t byte : source.first(std::min(source.size(), output.size() / 2))) {
    output[count++] = kHexDigits[byte >> 4];
    output[count++] = kHexDigits[byte & 15];
  }
  return count;
}

int32_t CQXBinaryEncoder::Decode(ByteView text, MutableByteView output) {
  if (!PrepareOutput(&output)) return 0;
  int32_t count = 0;
  for (; !text.empty() && count < std::ssize(output); text = text.subspan(2)) {
    const auto high = DigitValue(text[0]);
    const auto low = high && text.size() > 1 ? DigitValue(text[1]) : std::nullopt;
    output[count++] = high.value_or(15) << 4 | low.value_or(0);
    if (!low) break;
  }
  return count;
}

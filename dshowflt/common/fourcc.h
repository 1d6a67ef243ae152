// Four-character codes, and the media subtypes that are made from them.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/platform.h"

// A code as boxes hold it: the first character is the most significant byte.
constexpr uint32_t FourCC(const char (&text)[5]) {
  uint32_t code = 0;
  for (int i = 0; i < 4; ++i) code = code << 8 | static_cast<uint8_t>(text[i]);
  return code;
}

// Turns a code into the form of biCompression and of a subtype's first field, and back.
constexpr uint32_t SwapFourCC(uint32_t code) { return __builtin_bswap32(code); }

constexpr uint32_t SubtypeCode(const GUID& subtype) { return SwapFourCC(subtype.Data1); }

// {xxxxxxxx-0000-0010-8000-00AA00389B71}
constexpr GUID FourccSubtype(uint32_t code) {
  return {SwapFourCC(code), 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
}

// The same form for the format tag of a WAVEFORMATEX.
constexpr GUID WaveFormatSubtype(uint16_t tag) { return FourccSubtype(SwapFourCC(tag)); }

// The code followed by "ISOMEDIATYPE": a type whose format block ends in the boxes of a sample
// entry.
constexpr GUID IsoSubtype(uint32_t code) {
  return {
      SwapFourCC(code), 'S' << 8 | 'I', 'M' << 8 | 'O', {'E', 'D', 'I', 'A', 'T', 'Y', 'P', 'E'}};
}

constexpr bool IsSameGuidTail(const GUID& a, const GUID& b) {
  return a.Data2 == b.Data2 && a.Data3 == b.Data3 && std::ranges::equal(a.Data4, b.Data4);
}

constexpr bool IsIsoSubtype(const GUID& subtype) { return IsSameGuidTail(subtype, IsoSubtype(0)); }

// Whether the subtype has either of the two forms above.
constexpr bool IsFourccSubtype(const GUID& subtype) {
  return IsSameGuidTail(subtype, FourccSubtype(0)) || IsIsoSubtype(subtype);
}

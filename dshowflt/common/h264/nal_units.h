// The NAL units of H.264 and H.265, and the ways in which they are strung together.
#pragma once

#include "common/buffer.h"

enum class Framing {
  Unknown,
  AvcCBox,
  StartCodes,
  LengthChain,  // a 16-bit length before each unit
};

Framing GetSequenceHeaderFraming(ByteView bytes);

// Goes through the units of a length chain, or, for any other framing, those between start codes.
class NalUnitWalker {
 public:
  explicit NalUnitWalker(ByteView bytes, Framing framing = Framing::StartCodes);

  // The next unit that is not empty, with its header; empty at the end. A chain also ends where a
  // length runs past the bytes.
  ByteView Next();
  // What follows the unit last answered; it begins with 00 00 01 when start codes are walked.
  ByteView Rest() const { return m_rest; }

 private:
  ByteView TakeChainEntry();
  ByteView TakeUpToStartCode();

  bool m_isChain;
  ByteView m_rest;
};

inline constexpr uint8_t kAvcSps = 7;
inline constexpr uint8_t kAvcPps = 8;

inline constexpr uint8_t kHevcIdrWithLeading = 19;
inline constexpr uint8_t kHevcIdrWithoutLeading = 20;
inline constexpr uint8_t kHevcCra = 21;
inline constexpr uint8_t kHevcVps = 32;
inline constexpr uint8_t kHevcSps = 33;
inline constexpr uint8_t kHevcPps = 34;
inline constexpr uint8_t kHevcPrefixSei = 39;
inline constexpr size_t kHevcNalHeaderSize = 2;

// From the first byte of a unit.
constexpr uint8_t AvcNalType(uint8_t header) { return header & 31; }
constexpr uint8_t HevcNalType(uint8_t header) { return header >> 1 & 63; }
// The same, but no known type when the forbidden bit marks the unit as damaged.
constexpr uint8_t IntactHevcNalType(uint8_t header) { return header >> 1; }

// A slice of a picture that is no random access point.
constexpr bool IsHevcOrdinarySlice(uint8_t type) { return type <= 9; }
constexpr bool IsHevcIdrSlice(uint8_t type) {
  return type == kHevcIdrWithLeading || type == kHevcIdrWithoutLeading;
}
// A slice of a random access point: a broken link, an IDR or a clean random access picture, or one
// of the two types kept for more of them.
constexpr bool IsHevcRandomAccessSlice(uint8_t type) { return type >= 16 && type <= 23; }

// Makes room for the units of `source` in any other framing, so that appending them is cheap.
HRESULT ReserveForNalUnits(CBuffer* output, ByteView source);
// Appends 00 00 00 01 and the unit.
HRESULT WriteStartCodeNalUnit(CBuffer* output, ByteView unit);
// Appends a 16-bit length and the unit; VFW_E_INVALID_MEDIA_TYPE when it is too long for that.
HRESULT WriteLengthPrefixedNalUnit(CBuffer* output, ByteView unit);

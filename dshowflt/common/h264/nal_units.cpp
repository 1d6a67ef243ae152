/*
 * Recognises how the NAL units of a byte string are strung together, takes them apart and writes
 * them in either framing. The walker keeps only a view of what it has not yet answered, so the
 * caller's bytes must outlive it and the units it gives. A caller converts by reserving room, then
 * passing each unit that the walker answers to one of the two writers.
 */
#include "common/h264/nal_units.h"

#include <algorithm>

#include "common/byte_cursor.h"
#include "common/fourcc.h"
#include "common/media/byte_search.h"
#include "common/result.h"

namespace {

// A length, a header and one byte of payload.
constexpr size_t kMinChainEntrySize = 4;

}  // namespace

Framing GetSequenceHeaderFraming(ByteView bytes) {
  if (FindBigEndianTag(bytes, FourCC("avcC"))) return Framing::AvcCBox;
  const uint32_t start = ByteCursor(bytes).ReadU32();
  if (start == 1 || start >> 8 == 1) return Framing::StartCodes;
  // Must follow the start-code test, since start codes also begin with two zero bytes. Here they
  // would be a first entry of length 0.
  if (start >> 16 == 0) return Framing::Unknown;

  // A chain shows by its first two entries, the least that can hold both parameter sets.
  ByteCursor chain(bytes);
  chain.Skip(chain.ReadU16());
  if (chain.Remaining() < kMinChainEntrySize) return Framing::Unknown;
  chain.Skip(chain.ReadU16());
  return chain.Ok() ? Framing::LengthChain : Framing::Unknown;
}

NalUnitWalker::NalUnitWalker(ByteView bytes, Framing framing)
    : m_isChain(framing == Framing::LengthChain),
      m_rest(m_isChain ? bytes : FindNextStartCode(bytes)) {}

// Loops because two adjacent start codes or a length of 0 give an empty unit, which must not be
// taken for the end.
ByteView NalUnitWalker::Next() {
  ByteView unit;
  while (unit.empty() && !m_rest.empty()) unit = m_isChain ? TakeChainEntry() : TakeUpToStartCode();
  return unit;
}

ByteView NalUnitWalker::TakeChainEntry() {
  ByteCursor chain(m_rest.size() >= kMinChainEntrySize ? m_rest : ByteView());
  const ByteView unit = chain.ReadBytes(chain.ReadU16());
  m_rest = chain.Rest();
  return unit;
}

// Relies on m_rest beginning with a start code, as the constructor and each call leave it. In 00
// 00 01 67 42 00 00 00 01 68 the next 00 00 01 is found behind a zero that belongs to the long
// start code, so the unit is cut from 67 42 00 to 67 42.
ByteView NalUnitWalker::TakeUpToStartCode() {
  const ByteView bytes = m_rest.subspan(kStartCodeSize);
  m_rest = FindNextStartCode(bytes);
  const ByteView unit = bytes.first(bytes.size() - m_rest.size());
  const bool longStartCodeFollows = !m_rest.empty() && !unit.empty() && unit.back() == 0;
  return unit.first(unit.size() - longStartCodeFollows);
}

HRESULT ReserveForNalUnits(CBuffer* output, ByteView source) {
  // Twice the source is enough for the worst growth: a chain entry of 2 + 1 bytes becomes 4 + 1.
  constexpr uint64_t kRoomForHeaders = 64;
  return output->Reserve(std::min<uint64_t>(kRoomForHeaders + 2ull * source.size(), INT32_MAX));
}

HRESULT WriteStartCodeNalUnit(CBuffer* output, ByteView unit) {
  RETURN_IF_FAILED(output->Append(BigEndian<4>(1)));
  return output->Append(unit);
}

HRESULT WriteLengthPrefixedNalUnit(CBuffer* output, ByteView unit) {
  // Checked before anything is appended, as a size of 65536 would be written as 0.
  if (unit.size() > UINT16_MAX) return VFW_E_INVALID_MEDIA_TYPE;
  RETURN_IF_FAILED(output->Append(BigEndian<2>(unit.size())));
  return output->Append(unit);
}

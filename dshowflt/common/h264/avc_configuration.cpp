/*
 * Translates H.264 parameter sets between the 'avcC' record and start-code or length-chain form.
 * BuildAvcC first makes sure that there is an SPS and a PPS, then writes the fixed fields and one
 * counted array for each of the two types. The free ParseAvcC goes the other way and fills the
 * configuration and the start codes in one pass. AvcSequenceHeader chooses the way of reading by
 * framing and format, and drops what it held before a new header or after a failed parse.
 */
#include "common/h264/avc_configuration.h"

#include <algorithm>

#include "common/byte_cursor.h"
#include "common/media/byte_search.h"
#include "common/result.h"

namespace {

constexpr uint32_t kAvcCBox = FourCC("avcC");
// Fewer bytes cannot hold both parameter sets.
constexpr size_t kMinSequenceHeaderSize = 9;
// Profile, compatibility and level, with which an SPS begins.
constexpr size_t kProfileLevelSize = 3;
constexpr uint8_t kSpsCountMask = 0x1F;
constexpr uint8_t kPpsCountMask = 0xFF;

// Appends a count, in the bits of `countMask` with all others set, and every unit of a type.
HRESULT WriteAvcCNalArray(CBuffer* box, NalUnitWalker walker, uint8_t nalType, uint8_t countMask) {
  // The count is known only when the units are written, so its place is kept and filled in last.
  const int32_t countPosition = box->Used();
  // The bits outside the mask are ones: 0x1F gives 0xE0, which three SPS turn into 0xE3. For the
  // PPS the mask covers the whole byte, which starts as 0.
  RETURN_IF_FAILED(box->AppendByte(~countMask));
  int count = 0;
  for (ByteView unit; !(unit = walker.Next()).empty();) {
    if (AvcNalType(unit[0]) != nalType) continue;
    // A larger count would run into the bits outside the mask.
    if (++count > countMask) return VFW_E_INVALID_MEDIA_TYPE;
    RETURN_IF_FAILED(WriteLengthPrefixedNalUnit(box, unit));
  }
  box->MutableView()[countPosition] |= count;
  return S_OK;
}

// Reads what WriteAvcCNalArray writes: 0xE1 under the mask 0x1F is one unit. Each unit goes to the
// list and to the start codes, and the units before a cut stay in both when this fails.
HRESULT ReadAvcCNalArray(ByteCursor* record, uint8_t countMask,
                         AvcDecoderConfiguration::NalUnits* units, CBuffer* startCodes) {
  for (int count = record->ReadU8() & countMask; count > 0; --count) {
    const ByteView unit = record->ReadBytes(record->ReadU16());
    if (!record->Ok()) break;
    RETURN_IF_FAILED(CatchOutOfMemory([&] { units->emplace_back(unit.begin(), unit.end()); }));
    RETURN_IF_FAILED(WriteStartCodeNalUnit(startCodes, unit));
  }
  return record->Ok() ? S_OK : VFW_E_INVALID_MEDIA_TYPE;
}

}  // namespace

uint32_t GetAvcNalLengthSize(const AM_MEDIA_TYPE& type) {
  const bool isAvc1 = type.subtype == FourccSubtype(FourCC("AVC1")) ||
                      type.subtype == FourccSubtype(FourCC("avc1"));
  if (!isAvc1 || type.formattype != FORMAT_MPEG2Video) return kDefaultNalLengthSize;
  const auto* format = FormatAs<MPEG2VIDEOINFO>(type);
  const DWORD flags = format ? format->dwFlags : 0;
  // A value of 4 takes the default, which is also 4, as do 3 and all other values.
  return flags == 1 || flags == 2 ? flags : kDefaultNalLengthSize;
}

ByteView FindNalUnit(ByteView bytes, Framing framing, uint8_t nalType) {
  NalUnitWalker walker(bytes, framing);
  for (ByteView unit; !(unit = walker.Next()).empty();) {
    // The header byte is cut off, so a unit of that byte alone looks like a missing one, and
    // BuildAvcC treats it so.
    if (AvcNalType(unit[0]) == nalType) return unit.subspan(1);
  }
  return {};
}

HRESULT BuildAvcC(ByteView sequenceHeader, uint32_t nalLengthSize, CBuffer* box) {
  box->Clear();
  const Framing framing = GetSequenceHeaderFraming(sequenceHeader);
  const ByteView sps = FindNalUnit(sequenceHeader, framing, kAvcSps);
  if (sequenceHeader.size() < kMinSequenceHeaderSize || sps.size() < kProfileLevelSize ||
      FindNalUnit(sequenceHeader, framing, kAvcPps).empty()) {
    return S_FALSE;
  }

  RETURN_IF_FAILED(ReserveForNalUnits(box, sequenceHeader));
  RETURN_IF_FAILED(box->Append(BigEndian<4>(0)));  // the size, known at the end
  RETURN_IF_FAILED(box->Append(BigEndian<4>(kAvcCBox)));
  RETURN_IF_FAILED(box->AppendByte(1));  // configurationVersion
  RETURN_IF_FAILED(box->Append(sps.first(kProfileLevelSize)));
  // The low two bits hold the size less one: 4 gives 0xFF, 2 gives 0xFD. It tells of the lengths
  // in the samples, not of those in this box.
  RETURN_IF_FAILED(box->AppendByte(0xFC | (nalLengthSize - 1)));
  const NalUnitWalker units(sequenceHeader, framing);
  RETURN_IF_FAILED(WriteAvcCNalArray(box, units, kAvcSps, kSpsCountMask));
  RETURN_IF_FAILED(WriteAvcCNalArray(box, units, kAvcPps, kPpsCountMask));
  // Used() counts the size field and the tag too, as a box size must.
  std::ranges::copy(BigEndian<4>(box->Used()), box->Data());
  return S_OK;
}

HRESULT BuildAvcCBuffer(ByteView sequenceHeader, CBuffer* box) {
  const HRESULT hr = BuildAvcC(sequenceHeader, kDefaultNalLengthSize, box);
  // S_FALSE is a success code, so a caller that tests with FAILED would take the empty box for a
  // good one.
  return hr == S_FALSE ? VFW_E_INVALID_MEDIA_TYPE : hr;
}

HRESULT ParseAvcC(AvcDecoderConfiguration* configuration, ByteView record, CBuffer* startCodes) {
  *configuration = {};
  startCodes->Clear();
  RETURN_IF_FAILED(ReserveForNalUnits(startCodes, record));

  // The fixed fields are read without a check; a record too short for them is refused by the check
  // in ReadAvcCNalArray.
  ByteCursor cursor(record);
  configuration->configurationVersion = cursor.ReadU8();
  configuration->profile = cursor.ReadU8();
  configuration->compatibility = cursor.ReadU8();
  configuration->level = cursor.ReadU8();
  configuration->nalLengthSize = (cursor.ReadU8() & 3) + 1;
  RETURN_IF_FAILED(
      ReadAvcCNalArray(&cursor, kSpsCountMask, &configuration->sequenceParameterSets, startCodes));
  return ReadAvcCNalArray(&cursor, kPpsCountMask, &configuration->pictureParameterSets, startCodes);
}

HRESULT ParseAvcCBox(AvcDecoderConfiguration* configuration, ByteView bytes, CBuffer* startCodes) {
  startCodes->Clear();
  ByteView record;
  // Without a box the configuration is left as it was, and only the start codes are cleared.
  if (FindTaggedBox(bytes, kAvcCBox, &record) != S_OK) return S_FALSE;
  return ParseAvcC(configuration, record, startCodes);
}

HRESULT LengthChainToStartCodes(AvcDecoderConfiguration* configuration, ByteView chain,
                                CBuffer* startCodes) {
  configuration->nalLengthSize = kDefaultNalLengthSize;
  startCodes->Clear();
  RETURN_IF_FAILED(ReserveForNalUnits(startCodes, chain));
  NalUnitWalker walker(chain, Framing::LengthChain);
  for (ByteView unit; !(unit = walker.Next()).empty();) {
    RETURN_IF_FAILED(WriteStartCodeNalUnit(startCodes, unit));
  }
  return S_OK;
}

HRESULT AvcSequenceHeader::ToStartCodes(ByteView sequenceHeader) {
  Clear();
  if (sequenceHeader.size() < kMinSequenceHeaderSize) return S_FALSE;
  const Framing framing = GetSequenceHeaderFraming(sequenceHeader);
  if (framing == Framing::StartCodes) return m_startCodes.Set(sequenceHeader);
  if (m_format == SequenceHeaderFormat::Mpeg2Video && framing != Framing::AvcCBox) {
    return LengthChainToStartCodes(&m_configuration, sequenceHeader, &m_startCodes);
  }
  // Starting from the whole header lets bytes without a box be read as a bare record.
  ByteView record = sequenceHeader;
  return SUCCEEDED(FindTaggedBox(sequenceHeader, kAvcCBox, &record)) ? ParseAvcC(record) : S_FALSE;
}

HRESULT AvcSequenceHeader::ParseAvcC(ByteView record) {
  const HRESULT hr = ::ParseAvcC(&m_configuration, record, &m_startCodes);
  // Units read before the cut must not remain, since the caller gets S_FALSE for a malformed
  // record. Running out of memory stays a failure.
  if (FAILED(hr)) Clear();
  return hr == VFW_E_INVALID_MEDIA_TYPE ? S_FALSE : hr;
}

void AvcSequenceHeader::Clear() {
  m_configuration = {};
  m_startCodes.Clear();
}

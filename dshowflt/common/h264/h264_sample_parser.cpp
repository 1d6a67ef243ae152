/*
 * Finds the picture type of an H.264 sample by walking its length-prefixed units up to the first
 * slice. ContinueUnit gathers one unit in m_unit, which lives on between calls, so a length or a
 * unit may be split over pieces. GetPictureType takes each complete unit out of m_unit before
 * judging it.
 */
#include "common/h264/h264_sample_parser.h"

#include <algorithm>
#include <utility>

#include "common/media/bit_reader.h"
#include "common/result.h"

namespace {

// The last two are the switching slices SP and SI.
constexpr PictureType kTypeOfSlice[] = {PictureType::P, PictureType::B, PictureType::I,
                                        PictureType::Unknown, PictureType::Unknown};

constexpr bool IsSlice(uint8_t nalType) { return nalType >= 1 && nalType <= 5; }

// SEI, parameter sets, delimiters and filler.
constexpr bool MayPrecedeSlice(uint8_t nalType) {
  return (nalType >= 6 && nalType <= 12) || nalType == 15;
}

PictureType ReadSliceType(ByteView sliceHeader) {
  RbspBitReader reader(sliceHeader);
  reader.ReadUE();  // first_mb_in_slice
  const uint32_t sliceType = reader.ReadUE();
  return reader.Ok() ? kTypeOfSlice[sliceType % std::size(kTypeOfSlice)] : PictureType::Unknown;
}

}  // namespace

HRESULT CH264SampleParser::Init(const AM_MEDIA_TYPE& type) {
  RETURN_IF_FAILED(CBaseParser::Init(type));
  m_nalLengthSize = GetAvcNalLengthSize(type);
  ByteView sequenceHeader;
  RETURN_IF_FAILED(GetVideoExtraData(type, &sequenceHeader));

  AvcDecoderConfiguration configuration;
  CBuffer startCodes;
  const HRESULT hr = ParseAvcCBox(&configuration, sequenceHeader, &startCodes);
  // Only a box that was read in full overrides the length size set above.
  if (hr == S_OK) m_nalLengthSize = configuration.nalLengthSize;
  return hr == VFW_E_INVALID_MEDIA_TYPE ? S_FALSE : hr;
}

PictureType CH264SampleParser::GetPictureType(ByteView sample) {
  ByteCursor input(sample);
  while (ContinueUnit(&input)) {
    // Emptying m_unit here makes the next length start from zero, whatever becomes of this unit.
    const Unit unit = std::exchange(m_unit, {});
    if (unit.startSize == 0) continue;
    const uint8_t nalType = AvcNalType(unit.start[0]);
    if (IsSlice(nalType)) return ReadSliceType(ByteView(unit.start).subspan(1, unit.startSize - 1));
    if (!MayPrecedeSlice(nalType)) break;
  }
  return PictureType::Unknown;
}

bool CH264SampleParser::ContinueUnit(ByteCursor* input) {
  for (; m_unit.lengthBytesRead < m_nalLengthSize; ++m_unit.lengthBytesRead) {
    if (input->AtEnd()) return false;
    // Lengths are big-endian and may be split: 00 00 in one piece and 01 02 in the next make 258.
    m_unit.bytesLeft = m_unit.bytesLeft << 8 | input->ReadU8();
  }
  const ByteView piece = input->ReadBytes(std::min<size_t>(m_unit.bytesLeft, input->Remaining()));
  // Bytes beyond the room in start are passed over but still counted off bytesLeft.
  const size_t kept = std::min(piece.size(), m_unit.start.size() - m_unit.startSize);
  std::copy_n(piece.begin(), kept, m_unit.start.begin() + m_unit.startSize);
  m_unit.startSize += kept;
  m_unit.bytesLeft -= piece.size();
  return m_unit.bytesLeft == 0;
}

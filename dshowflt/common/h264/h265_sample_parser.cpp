/*
 * Finds the picture type of an H.265 sample from its first slice. Init must come first: it takes
 * the length size from the 'hvcC' record and gives its parameter sets to m_parameterSets, which
 * GetPictureType needs to read the header of an ordinary slice.
 */
#include "common/h264/h265_sample_parser.h"

#include "common/h264/hevc_configuration.h"
#include "common/h264/nal_units.h"
#include "common/h264/sequence_header.h"
#include "common/result.h"

HRESULT CH265SampleParser::Init(const AM_MEDIA_TYPE& type) {
  RETURN_IF_FAILED(CBaseParser::Init(type));
  ByteView sequenceHeader;
  RETURN_IF_FAILED(GetVideoExtraData(type, &sequenceHeader));
  HvcCInfo info;
  RETURN_IF_FAILED(ParseHvcC(&info, sequenceHeader));
  m_nalLengthSize = info.nalLengthSize;
  RETURN_IF_FAILED(m_parameterSets.Parse(info.startCodes.View()));
  return S_OK;
}

PictureType CH265SampleParser::GetPictureType(ByteView sample) {
  for (ByteCursor cursor(sample); !cursor.AtEnd();) {
    const ByteView unit = cursor.ReadBytes(cursor.ReadUInt(m_nalLengthSize));
    // A length of zero leaves no header byte to look at.
    if (unit.empty()) continue;
    const uint8_t type = IntactHevcNalType(unit[0]);
    // Parameter sets may come again in front of any picture, so they tell nothing of its type.
    if (IsHevcRandomAccessSlice(type)) return PictureType::I;
    if (IsHevcOrdinarySlice(type)) {
      const PictureType sliceType = m_parameterSets.GetSlicePictureType(unit);
      // The parser's own mark for a slice it cannot read stays inside this class.
      return sliceType == kSliceUnreadable ? PictureType::Unknown : sliceType;
    }
  }
  return PictureType::Unknown;
}

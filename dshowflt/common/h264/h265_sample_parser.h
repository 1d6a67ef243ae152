#pragma once

#include "common/h264/mini_parser_h265.h"
#include "common/media/picture_type.h"

// The picture type of a length-prefixed H.265 sample: I when a slice of a random access point
// comes first, else the type of its first slice of a picture that is no random access point.
// Parameter sets and the other units before it are passed over. Only lengths and headers are
// looked at.
class CH265SampleParser : public CBaseParser {
 public:
  // Reads the 'hvcC' box or the bare record of the type.
  HRESULT Init(const AM_MEDIA_TYPE& type) override;
  PictureType GetPictureType(ByteView sample) override;

 private:
  CMiniParserH265 m_parameterSets;
  size_t m_nalLengthSize = 1;
};

#pragma once

#include "common/byte_cursor.h"
#include "common/h264/avc_configuration.h"
#include "common/media/picture_type.h"

// The picture type of a length-prefixed H.264 sample is that of its first slice. Only lengths and
// headers are looked at. Between two calls of Reset the sample may come in pieces; the answer comes
// with the piece that completes the slice, so a sample that ends before then has none.
class CH264SampleParser : public CBaseParser {
 public:
  // S_FALSE when the type has no readable 'avcC'; the length size is then GetAvcNalLengthSize's.
  HRESULT Init(const AM_MEDIA_TYPE& type) override;
  PictureType GetPictureType(ByteView sample) override;
  void Reset() override { m_unit = {}; }

 private:
  // The NAL unit being read.
  struct Unit {
    uint32_t lengthBytesRead = 0;
    uint32_t bytesLeft = 0;
    // Enough for the NAL header, first_mb_in_slice and slice_type of the largest picture.
    std::array<uint8_t, 8> start{};
    size_t startSize = 0;
  };

  // Whether the unit is complete.
  bool ContinueUnit(ByteCursor* input);

  uint32_t m_nalLengthSize = kDefaultNalLengthSize;
  Unit m_unit;
};

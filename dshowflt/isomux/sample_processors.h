#pragma once

#include <memory>

#include "common/media/jpeg_converter.h"
#include "common/media/picture_type.h"

// What the samples of one video input go through before they are queued. For a codec that needs
// nothing, and for any other input, it finds no picture types and changes no bytes.
class CSampleProcessors {
 public:
  // `videoCode` is the input's VideoCodeOf.
  HRESULT CreateSampleProcessors(uint32_t videoCode, const AM_MEDIA_TYPE& type);

  PictureType GetSamplePictureType(ByteView sample);
  // `out` lasts until the next call.
  HRESULT ConvertSample(ByteView sample, ByteView* out);

  // Null unless the input is motion JPEG.
  const CJPEGConverter* JpegConverter() const;

 private:
  uint32_t m_videoCode = 0;
  std::unique_ptr<CBaseParser> m_parser;
  std::unique_ptr<CBaseConverter> m_converter;
};

/*
 * Turns the format that a parser has learned into the header structures of DirectShow, and its
 * frame rate into a duration.
 */
#include "common/h264/mini_parser.h"

#include "common/media/bitmap_header.h"
#include "common/reference_time.h"

REFERENCE_TIME CMiniParser::FrameDuration() const {
  const double rate = m_formatInfo.frameRate;
  // 30 frames a second give 333333 units of 100 ns, the fraction cut off; an unknown rate gives 0
  // instead of a division by zero.
  return rate > 0 ? static_cast<REFERENCE_TIME>(kUnitsPerSecond / rate) : 0;
}

void CMiniParser::FillBitmapInfoHeader(BITMAPINFOHEADER* header) const {
  *header = {};
  header->biSize = sizeof *header;
  header->biWidth = m_formatInfo.width;
  header->biHeight = m_formatInfo.height;
  header->biPlanes = 1;
  header->biBitCount = 24;
  // Comes last because it is worked out from the fields above.
  header->biSizeImage = GetBitmapSize(*header);
}

void CMiniParser::FillVideoInfoHeader(VIDEOINFOHEADER* header) const {
  *header = {};
  header->dwBitRate = m_formatInfo.bitRate;
  header->AvgTimePerFrame = FrameDuration();
  FillBitmapInfoHeader(&header->bmiHeader);
}

void CMiniParser::FillVideoInfoHeader2(VIDEOINFOHEADER2* header) const {
  *header = {};
  header->dwBitRate = m_formatInfo.bitRate;
  header->AvgTimePerFrame = FrameDuration();
  header->dwInterlaceFlags = m_formatInfo.interlaced;
  FillBitmapInfoHeader(&header->bmiHeader);

  const Ratio size = {header->bmiHeader.biWidth, header->bmiHeader.biHeight};
  // The shape of the samples goes first, then that of the picture; with neither, the samples count
  // as square.
  const Ratio aspect = m_formatInfo.sampleAspect
                           ? ScaleSizeByPixelAspect(size, *m_formatInfo.sampleAspect)
                           : m_formatInfo.pictureAspect.value_or(size);
  header->dwPictAspectRatioX = aspect.x;
  header->dwPictAspectRatioY = aspect.y;
}

// Learning the format of a video stream from the parameter sets in it.
#pragma once

#include <optional>

#include "common/buffer.h"
#include "common/media/aspect_ratio.h"
#include "common/media/media_type.h"

struct MiniParserFormatInfo {
  uint32_t width = 0;  // as displayed
  uint32_t height = 0;
  double frameRate = 0;
  uint32_t lumaBitDepth = 0;
  uint32_t chromaBitDepth = 0;
  std::optional<Ratio> sampleAspect;
  std::optional<Ratio> pictureAspect;
  uint32_t bitRate = 0;
  bool interlaced = false;
  uint32_t profile = 0;
  uint32_t level = 0;
};

class CMiniParser {
 public:
  virtual ~CMiniParser() = default;

  // Takes the next bytes of a start-code stream. S_OK from the call that completes the parameter
  // sets, S_FALSE from those before and after it.
  virtual HRESULT Parse(ByteView bytes) = 0;
  // Describes the stream, with its parameter sets as the sequence header.
  virtual HRESULT GetMediaType(CMediaType* type) = 0;

  // Parameter sets from elsewhere, which Parse tries before it looks at the stream.
  HRESULT SetParameterSets(ByteView bytes) { return m_parameterSets.Set(bytes); }

  void FillBitmapInfoHeader(BITMAPINFOHEADER* header) const;
  void FillVideoInfoHeader(VIDEOINFOHEADER* header) const;
  void FillVideoInfoHeader2(VIDEOINFOHEADER2* header) const;

  const MiniParserFormatInfo& FormatInfo() const { return m_formatInfo; }
  // 0 while the frame rate is not known.
  REFERENCE_TIME FrameDuration() const;

 protected:
  bool m_complete = false;
  MiniParserFormatInfo m_formatInfo;
  CBuffer m_parameterSets;
};

/*
 * Picks by video code what a sample passes through before it is queued. H.264 and H.265 get a
 * parser that tells picture types, motion JPEG and YUV2 a converter that changes the bytes, and
 * other codes neither. CreateSampleProcessors has to come first, because the other methods go by
 * the code and objects that it stores.
 */
#include "isomux/sample_processors.h"

#include "common/fourcc.h"
#include "common/h264/h264_sample_parser.h"
#include "common/h264/h265_sample_parser.h"
#include "common/media/mpeg4_visual.h"
#include "common/media/yuv2_converter.h"
#include "common/result.h"

HRESULT CSampleProcessors::CreateSampleProcessors(uint32_t videoCode, const AM_MEDIA_TYPE& type) {
  m_videoCode = videoCode;
  RETURN_IF_FAILED(CatchOutOfMemory([&] {
    switch (videoCode) {
      case FourCC("avc1"):
        m_parser = std::make_unique<CH264SampleParser>();
        break;
      case FourCC("hvc1"):
      case FourCC("hev1"):
        m_parser = std::make_unique<CH265SampleParser>();
        break;
      case FourCC("jpeg"):
        m_converter = std::make_unique<CJPEGConverter>();
        break;
      case FourCC("yuv2"):
        m_converter = std::make_unique<CYUV2Converter>();
        break;
    }
  }));
  // A parser makes do with its defaults when it cannot read the configuration. One that merely ran
  // out of memory would misread a good stream.
  if (m_parser && m_parser->Init(type) == E_OUTOFMEMORY) return E_OUTOFMEMORY;
  // Unlike a parser's, any failure of the converter's Init is passed on.
  return m_converter ? m_converter->Init(type) : S_OK;
}

PictureType CSampleProcessors::GetSamplePictureType(ByteView sample) {
  // MPEG-4 video has no parser object; its picture type is read from the sample alone.
  if (m_videoCode == FourCC("mp4v")) return GetMpeg4VisualPictureType(sample);
  if (!m_parser) return PictureType::Unknown;
  m_parser->Reset();
  return m_parser->GetPictureType(sample);
}

HRESULT CSampleProcessors::ConvertSample(ByteView sample, ByteView* out) {
  *out = sample;
  // Without a converter, `out` remains a view of the caller's own bytes.
  return m_converter ? m_converter->Convert(sample, out) : S_OK;
}

const CJPEGConverter* CSampleProcessors::JpegConverter() const {
  // The cast holds because the "jpeg" case creates no other kind of converter.
  return m_videoCode == FourCC("jpeg") ? static_cast<CJPEGConverter*>(m_converter.get()) : nullptr;
}

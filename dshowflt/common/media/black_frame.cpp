/*
 * Overwrites a picture buffer with black suited to its media type. The sample version obtains the
 * buffer and its length, and the pixel format then selects a packed, planar or all-zero fill.
 * Planar formats need the bitmap header for the plane sizes and fall back on the buffer length
 * without it.
 */
#include "common/media/black_frame.h"

#include "common/media/pixel_format.h"
#include "common/media/video_format.h"
#include "common/result.h"
#include "common/trace.h"

namespace {

constexpr uint8_t kBlackLuma = 16;
constexpr uint8_t kNeutralChroma = 128;

void FillPacked(MutableByteView picture) {
  for (size_t i = 0; i + 1 < picture.size(); i += 2) {
    picture[i] = kBlackLuma;
    picture[i + 1] = kNeutralChroma;
  }
}

void FillPlanes(const BITMAPINFOHEADER* header, MutableByteView picture) {
  const Ratio frame = header ? FrameSize(*header) : Ratio{0, 0};
  // A negative width becomes at least 2^31 here, so with any rows it fails the length test below.
  const uint64_t width = static_cast<DWORD>(frame.x), rows = frame.y, length = picture.size();
  uint64_t luma = width * rows;
  uint64_t chroma = (width + 1) / 2 * ((rows + 1) / 2);
  if (!header || luma + 2 * chroma > length) {
    TRACE("\nVSync: warning! ActualLength=%d < (ySize=%d) + (uvSize=%d) * 2)",
          static_cast<int>(length), static_cast<int>(luma), static_cast<int>(chroma));
    // The 4:2:0 proportions: 100 bytes become 66 of luma and twice 17 of chroma.
    luma = length * 2 / 3;
    chroma = (length - luma) / 2;
  }
  // Both chroma planes get the same value, so their order, or NV12's interleaving, does not
  // matter.
  std::fill_n(std::fill_n(picture.data(), luma, kBlackLuma), 2 * chroma, kNeutralChroma);
}

}  // namespace

void FillBlack(const AM_MEDIA_TYPE& type, MutableByteView picture) {
  switch (GetPixelFormatId(type)) {
    case PixelFormat::Yuy2:
      return FillPacked(picture);
    case PixelFormat::Yv12:
    case PixelFormat::I420:
    case PixelFormat::Iyuv:
    case PixelFormat::Nv12:
      return FillPlanes(GetVideoBitmapInfoHeader(type), picture);
    default:
      std::ranges::fill(picture, 0);
  }
}

HRESULT FillSampleBlack(const AM_MEDIA_TYPE& type, IMediaSample* sample) {
  if (!sample) return E_POINTER;
  BYTE* data = nullptr;
  RETURN_IF_FAILED(sample->GetPointer(&data));
  const LONG length = std::min(sample->GetActualDataLength(), sample->GetSize());
  if (length > 0) FillBlack(type, {data, static_cast<size_t>(length)});
  return S_OK;
}

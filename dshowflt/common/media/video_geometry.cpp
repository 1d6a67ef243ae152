#include "common/media/video_geometry.h"

#include "common/media/pixel_format.h"
#include "common/media/video_format.h"
#include "common/result.h"

namespace {

bool IsEmpty(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

bool IsDefaultRect(const RECT& rect, Ratio frame) {
  return IsEmpty(rect) ||
         (rect.left == 0 && rect.top == 0 && Ratio{rect.right, rect.bottom} == frame);
}

void CopyAspectAndFlags(VIDEOINFOHEADER2* target, const VIDEOINFOHEADER2& source) {
  target->dwInterlaceFlags = source.dwInterlaceFlags;
  target->dwCopyProtectFlags = source.dwCopyProtectFlags;
  target->dwControlFlags = source.dwControlFlags;
  target->dwReserved2 = source.dwReserved2;
  if (IsSquarePixelVideoInfo2Header(source)) return;

  // A term one above the frame's is that length before it was rounded to whole pixel blocks.
  const auto snap = [](LONG term, LONG length) {
    return term == int64_t{length} + 1 ? length : term;
  };
  const Ratio aspect = PictureAspect(source), frame = FrameSize(target->bmiHeader);
  SetPictureAspect(target, {snap(aspect.x, frame.x), snap(aspect.y, frame.y)});
}

HRESULT ResizeToAspect(AM_MEDIA_TYPE& type, const VIDEOINFOHEADER2& source) {
  const Ratio frame = FrameSize(source.bmiHeader);
  const Ratio shown =
      EnlargeToPictureAspect(ClipRectSize(source.rcTarget, frame), PictureAspect(source));
  if (shown == frame) return S_OK;

  PixelFormatLayout layout{};
  RETURN_IF_FAILED(GetPixelFormatLayout(GetPixelFormatId(type), {shown.x, AbsoluteHeight(shown.y)},
                                        IsSquarePixelVideoInfo2Header(source), &layout));
  BITMAPINFOHEADER& header = *GetVideoBitmapInfoHeader(type);
  header.biWidth = layout.size.x;
  header.biHeight = header.biHeight < 0 ? -layout.size.y : layout.size.y;
  type.lSampleSize = header.biSizeImage = layout.imageSize;
  auto& info = *FormatAs<VIDEOINFOHEADER>(type);
  info.rcSource = info.rcTarget = {0, 0, layout.size.x, layout.size.y};
  return S_OK;
}

}  // namespace

Ratio ClipRectSize(const RECT& rect, Ratio limit) {
  if (IsEmpty(rect)) return limit;
  const auto clip = [](int64_t from, int64_t to, int64_t most) {
    return static_cast<LONG>(std::min(to - from, most));
  };
  return {clip(rect.left, rect.right, limit.x), clip(rect.top, rect.bottom, limit.y)};
}

VisibleArea GetVisibleSizeAndStride(const RECT& rect, const BITMAPINFOHEADER& header) {
  const Ratio frame = FrameSize(header);
  return {ClipRectSize(rect, frame), GetBitmapStride(header), frame.y};
}

HRESULT GetVideoVisibleSizeAndStride(const AM_MEDIA_TYPE& type, VisibleArea* area) {
  const BITMAPINFOHEADER* header = GetVideoBitmapInfoHeader(type);
  if (!header) return E_INVALIDARG;
  *area = GetVisibleSizeAndStride(FormatAs<VIDEOINFOHEADER>(type)->rcTarget, *header);
  return S_OK;
}

bool GetVideoRects(const AM_MEDIA_TYPE& type, RECT* source, RECT* target) {
  *source = *target = {};
  const BITMAPINFOHEADER* header = GetVideoBitmapInfoHeader(type);
  if (!header) return false;
  *source = FormatAs<VIDEOINFOHEADER>(type)->rcSource;
  *target = FormatAs<VIDEOINFOHEADER>(type)->rcTarget;
  return !IsDefaultRect(*source, FrameSize(*header)) || !IsDefaultRect(*target, FrameSize(*header));
}

HRESULT SetVideoPictureAspect(CMediaType& type, Ratio pictureAspect) {
  const VideoFormatKind* kind = FindVideoFormatKind(type.formattype);
  const bool hasPictureAspect = kind && kind->hasPictureAspect;
  if (hasPictureAspect && !type.pbFormat) return E_POINTER;
  const BITMAPINFOHEADER* header = GetVideoBitmapInfoHeader(type);
  if (!header) return VFW_E_INVALIDMEDIATYPE;

  if (!hasPictureAspect) {
    if (IsSameShape({header->biWidth, header->biHeight}, pictureAspect)) return S_OK;
    RETURN_IF_FAILED(ConvertToVideoInfo2(type));
  }
  SetPictureAspect(FormatAs<VIDEOINFOHEADER2>(type), pictureAspect);
  return S_OK;
}

HRESULT ApplyVideoInfo2Aspect(AM_MEDIA_TYPE& destination, const AM_MEDIA_TYPE& source) {
  if (source.formattype != FORMAT_VideoInfo2 || source.cbFormat < sizeof(VIDEOINFOHEADER2)) {
    return E_UNEXPECTED;
  }
  if (!source.pbFormat || !destination.pbFormat) return E_POINTER;
  if (!GetVideoBitmapInfoHeader(destination)) return VFW_E_INVALID_MEDIA_TYPE;

  const auto& info = *FormatAs<VIDEOINFOHEADER2>(source);
  if (destination.formattype != FORMAT_VideoInfo2) return ResizeToAspect(destination, info);
  CopyAspectAndFlags(FormatAs<VIDEOINFOHEADER2>(destination), info);
  return S_OK;
}

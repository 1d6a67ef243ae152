/*
 * Finds the common fields of a video format block, whichever of the five kinds it is. The table
 * gives each format type its sizes and tells which header it starts with; KindOfWholeBlock
 * measures a block against it, and the accessors for bitmap header, frame size and frame duration
 * rest on that check. The accessors for a mutable type go through the const ones, so the checks
 * stand in one place.
 */
#include "common/media/video_format.h"

#include "common/media_guids.h"
#include "common/reference_time.h"
#include "common/result.h"

namespace {

// The MPEG structures end in a one-byte array for the sequence header. Their minimum stops before
// it, so a block without a sequence header still counts as whole.
constexpr VideoFormatKind kVideoFormatKinds[] = {
    {&FORMAT_VideoInfo, sizeof(VIDEOINFOHEADER), sizeof(VIDEOINFOHEADER), false},
    {&FORMAT_VideoInfo2, sizeof(VIDEOINFOHEADER2), sizeof(VIDEOINFOHEADER2), true},
    {&FORMAT_MPEG2Video, offsetof(MPEG2VIDEOINFO, dwSequenceHeader), sizeof(MPEG2VIDEOINFO), true},
    {&FORMAT_MPEGVideo, offsetof(MPEG1VIDEOINFO, bSequenceHeader), sizeof(MPEG1VIDEOINFO), false},
    {&FORMAT_QGRYVideoInfo, 144, 144, false},
};

// The kind of a type whose block is long enough for it.
const VideoFormatKind* KindOfWholeBlock(const AM_MEDIA_TYPE& type) {
  const VideoFormatKind* kind = FindVideoFormatKind(type.formattype);
  return kind && FormatBytes(type).size() >= kind->minimumSize ? kind : nullptr;
}

// The length of a rectangle's side, or the frame's when the rectangle leaves it open.
DWORD DisplayedLength(DWORD from, DWORD to, DWORD frameLength) {
  // A source of 8 to 712 gives 704; one of 0 to 0 gives the frame's length.
  return to != from ? to - from : frameLength;
}

}  // namespace

const VideoFormatKind* FindVideoFormatKind(const GUID& formatType) {
  for (const VideoFormatKind& kind : kVideoFormatKinds) {
    if (*kind.formatType == formatType) return &kind;
  }
  return nullptr;
}

ByteView GetVideoBitmapBytes(const AM_MEDIA_TYPE& type) {
  const VideoFormatKind* kind = KindOfWholeBlock(type);
  if (!kind) return {};
  // Stays inside the block, because minimumSize covers the bitmap header of either structure.
  return FormatBytes(type).subspan(kind->hasPictureAspect ? kBitmapHeaderOffset2
                                                          : kBitmapHeaderOffset);
}

MutableByteView GetVideoBitmapBytes(AM_MEDIA_TYPE& type) {
  // The const view runs to the end of the block, so the same number of last bytes is the same
  // range.
  return MutableFormatBytes(type).last(GetVideoBitmapBytes(std::as_const(type)).size());
}

const BITMAPINFOHEADER* GetVideoBitmapInfoHeader(const AM_MEDIA_TYPE& type) {
  return reinterpret_cast<const BITMAPINFOHEADER*>(GetVideoBitmapBytes(type).data());
}

BITMAPINFOHEADER* GetVideoBitmapInfoHeader(AM_MEDIA_TYPE& type) {
  return const_cast<BITMAPINFOHEADER*>(GetVideoBitmapInfoHeader(std::as_const(type)));
}

std::optional<ByteView> GetVideoHeaderExtension(const AM_MEDIA_TYPE& type) {
  const BITMAPINFOHEADER* header = GetVideoBitmapInfoHeader(type);
  if (!header || header->biSize < sizeof *header) return std::nullopt;
  return GetHeaderExtension(GetVideoBitmapBytes(type));
}

// The order of the checks decides the answer: an empty block gives E_UNEXPECTED even when the
// format type is unknown. Without a stated aspect the frame size stands in, sign included, and a
// failure leaves both results untouched.
HRESULT GetVideoSizeAndAspect(const AM_MEDIA_TYPE& type, Ratio* size, Ratio* pictureAspect) {
  if (FormatBytes(type).empty()) return E_UNEXPECTED;
  const VideoFormatKind* kind = FindVideoFormatKind(type.formattype);
  if (!kind) return E_INVALIDARG;
  const BITMAPINFOHEADER* header = GetVideoBitmapInfoHeader(type);
  if (!header) return E_UNEXPECTED;

  *size = {header->biWidth, header->biHeight};
  *pictureAspect =
      kind->hasPictureAspect ? PictureAspect(*FormatAs<VIDEOINFOHEADER2>(type)) : *size;
  return S_OK;
}

// Signs are dropped from both heights, as either may come from a top-down picture. 720x576 shown
// at 4:3 gives 4 * 576 to 3 * 720, or 16:15.
HRESULT GetVideoPixelAspect(const AM_MEDIA_TYPE& type, Ratio* pixelAspect) {
  Ratio size, aspect;
  RETURN_IF_FAILED(GetVideoSizeAndAspect(type, &size, &aspect));
  *pixelAspect = PixelAspectFromPictureAspect({size.x, AbsoluteHeight(size.y)},
                                              {aspect.x, AbsoluteHeight(aspect.y)});
  return S_OK;
}

bool IsSquarePixelVideoType(const AM_MEDIA_TYPE& type) {
  return type.formattype == FORMAT_VideoInfo || IsSquarePixelVideoInfo2(type);
}

bool IsSquarePixelVideoInfo2(const AM_MEDIA_TYPE& type) {
  const VideoFormatKind* kind = FindVideoFormatKind(type.formattype);
  const auto* header = FormatAs<VIDEOINFOHEADER2>(type);
  return kind && kind->hasPictureAspect && header && IsSquarePixelVideoInfo2Header(*header);
}

bool IsSquarePixelVideoInfo2Header(const VIDEOINFOHEADER2& header) {
  const RECT& source = header.rcSource;
  const DWORD width = DisplayedLength(source.left, source.right, header.bmiHeader.biWidth);
  const DWORD height =
      DisplayedLength(source.top, source.bottom, AbsoluteHeight(header.bmiHeader.biHeight));
  // Compares the ratios by cross-multiplying, which needs no division: 640x480 at 4:3 gives 1920
  // on both sides. An aspect of 0:0 passes too.
  return header.dwPictAspectRatioY * width == header.dwPictAspectRatioX * height;
}

Ratio EnlargeToPictureAspect(Ratio size, Ratio pictureAspect) {
  if (pictureAspect.x == 0 || pictureAspect.y == 0) return size;
  // Tries the width first and turns to the height only if the width would shrink. At 4:3, 720x576
  // becomes 768x576, but 720x480 would get a width of 640 and so becomes 720x540.
  const LONG width = MulDiv(AbsoluteHeight(size.y), pictureAspect.x, pictureAspect.y);
  if (width >= size.x) return {width, size.y};
  const int64_t height = MulDiv(size.x, pictureAspect.y, pictureAspect.x);
  return {size.x, static_cast<LONG>(size.y > 0 ? height : -height)};
}

const REFERENCE_TIME* GetVideoFrameDurationPointer(const AM_MEDIA_TYPE& type) {
  // Lets the duration be read through a VIDEOINFOHEADER for every kind.
  static_assert(offsetof(VIDEOINFOHEADER, AvgTimePerFrame) ==
                offsetof(VIDEOINFOHEADER2, AvgTimePerFrame));
  return KindOfWholeBlock(type) ? &FormatAs<VIDEOINFOHEADER>(type)->AvgTimePerFrame : nullptr;
}

REFERENCE_TIME* GetVideoFrameDurationPointer(AM_MEDIA_TYPE& type) {
  return const_cast<REFERENCE_TIME*>(GetVideoFrameDurationPointer(std::as_const(type)));
}

REFERENCE_TIME GetVideoFrameDuration(const AM_MEDIA_TYPE& type) {
  const REFERENCE_TIME* duration = GetVideoFrameDurationPointer(type);
  return duration ? *duration : kDefaultFrameDuration;
}

double GetVideoFrameRate(const AM_MEDIA_TYPE& type) {
  const REFERENCE_TIME duration = GetVideoFrameDuration(type);
  return duration != 0 ? kUnitsPerSecond / static_cast<double>(duration) : 0;
}

HRESULT SetVideoFrameDuration(AM_MEDIA_TYPE& type, REFERENCE_TIME duration) {
  REFERENCE_TIME* field = GetVideoFrameDurationPointer(type);
  if (!field) return VFW_E_INVALID_MEDIA_TYPE;
  *field = duration;
  return S_OK;
}

bool NormalizeFrameDuration(AM_MEDIA_TYPE& type) {
  // A type without the field reports kDefaultFrameDuration, which does not match, so nothing is
  // written to it.
  return GetVideoFrameDuration(type) == 333'667 && SUCCEEDED(SetVideoFrameDuration(type, 333'666));
}

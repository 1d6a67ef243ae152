#include "common/media/media_type_matching.h"

#include "common/byte_cursor.h"
#include "common/media/pixel_format.h"
#include "common/media_guids.h"

namespace {

// The sign of the height means nothing to these: their first row is always the top one.
constexpr uint32_t kTopDownCodes[] = {FourCC("YUY2"), FourCC("UYVY"), FourCC("YV12"),
                                      FourCC("I420"), FourCC("NV12")};

// How far the fields of a grey-scale bitmap header go.
constexpr size_t kGreyScaleHeaderSize = 84;

bool StartAlike(ByteView a, ByteView b, size_t count) {
  return count <= std::min(a.size(), b.size()) &&
         std::ranges::equal(a.first(count), b.first(count));
}

bool HeadersEquivalent(const BITMAPINFOHEADER& a, const BITMAPINFOHEADER& b) {
  const bool alwaysTopDown = std::ranges::count(kTopDownCodes, SwapFourCC(a.biCompression)) > 0;
  return a.biWidth == b.biWidth && a.biBitCount == b.biBitCount &&
         a.biCompression == b.biCompression &&
         (a.biHeight == b.biHeight || (alwaysTopDown && a.biHeight == -int64_t{b.biHeight}));
}

bool GreyScaleFieldsEqual(const AM_MEDIA_TYPE& a, const AM_MEDIA_TYPE& b) {
  const BITMAPINFOHEADER& header = *GetVideoBitmapInfoHeader(a);
  if (header.biCompression != kGreyScaleCompression || header.biSize <= sizeof header) return true;
  return StartAlike(GetVideoBitmapBytes(a).subspan(sizeof header),
                    GetVideoBitmapBytes(b).subspan(sizeof header),
                    std::min<size_t>(header.biSize, kGreyScaleHeaderSize) - sizeof header);
}

bool DurationsEquivalent(REFERENCE_TIME a, REFERENCE_TIME b) {
  if (a == 0) a = kDefaultFrameDuration;
  if (b == 0) b = kDefaultFrameDuration;
  return a == b || std::max(a, b) - 1 == std::min(a, b);
}

bool MatchesAsVideoInfo(const AM_MEDIA_TYPE& videoInfo, const AM_MEDIA_TYPE& videoInfo2) {
  CMediaType converted;
  return videoInfo.formattype == FORMAT_VideoInfo && IsSquarePixelVideoInfo2(videoInfo2) &&
         CopyAsVideoInfo(videoInfo2, &converted) && FormatBlocksEqual(videoInfo, converted);
}

// The length from which blocks of this type's format may differ in size and yet be equal.
std::optional<size_t> ComparableSize(const AM_MEDIA_TYPE& type) {
  const BITMAPINFOHEADER* header = GetVideoBitmapInfoHeader(type);
  if (type.majortype != MEDIATYPE_Video || !header || type.formattype == FORMAT_MPEGVideo ||
      type.formattype == FORMAT_MPEG2Video) {
    return std::nullopt;
  }
  const size_t minimum = FindVideoFormatKind(type.formattype)->minimumSize;
  const bool greyScale =
      type.formattype == FORMAT_VideoInfo && header->biCompression == kGreyScaleCompression;
  return greyScale ? std::max<size_t>(minimum, header->biSize) : minimum;
}

}  // namespace

bool IsVideoFormatType(const GUID& formatType) {
  return FindVideoFormatKind(formatType) != nullptr;
}

std::optional<VideoFormatFields> GetVideoFormatFields(const AM_MEDIA_TYPE& type) {
  const VideoFormatKind* kind = FindVideoFormatKind(type.formattype);
  const auto* info = kind ? FormatAs<VIDEOINFOHEADER>(type, kind->structureSize) : nullptr;
  if (!info) return std::nullopt;
  const BITMAPINFOHEADER& header = *GetVideoBitmapInfoHeader(type);
  const Ratio aspect =
      kind->hasPictureAspect ? PictureAspect(*FormatAs<VIDEOINFOHEADER2>(type)) : FrameSize(header);
  return VideoFormatFields{info->rcSource, info->rcTarget, info->AvgTimePerFrame, aspect, header};
}

bool FormatBlocksEqual(const AM_MEDIA_TYPE& a, const AM_MEDIA_TYPE& b) {
  return a.cbFormat == b.cbFormat && StartAlike(FormatBytes(a), FormatBytes(b), a.cbFormat);
}

bool VideoTypesEquivalent(const AM_MEDIA_TYPE& a, const AM_MEDIA_TYPE& b) {
  const auto first = GetVideoFormatFields(a), second = GetVideoFormatFields(b);
  return first && second && IsSameShape(first->pictureAspect, second->pictureAspect) &&
         HeadersEquivalent(first->header, second->header) && GreyScaleFieldsEqual(a, b) &&
         DurationsEquivalent(first->frameDuration, second->frameDuration) &&
         RectsEquivalent(first->source, second->source, first->header) &&
         RectsEquivalent(first->target, second->target, first->header);
}

bool RectsEquivalent(const RECT& a, const RECT& b, const BITMAPINFOHEADER& header) {
  const auto isDefault = [frame = FrameSize(header)](const RECT& rect) {
    return rect.left == 0 && rect.top == 0 && (rect.right == 0 || rect.right == frame.x) &&
           (rect.bottom == 0 || rect.bottom == frame.y);
  };
  return std::ranges::equal(BytesOfObject(a), BytesOfObject(b)) || (isDefault(a) && isDefault(b));
}

bool CopyAsVideoInfo(const AM_MEDIA_TYPE& source, CMediaType* destination) {
  if (FAILED(destination->Set(source))) return false;
  const ByteView block = FormatBytes(source);
  if (block.empty() || source.formattype == FORMAT_VideoInfo) return true;

  const VideoFormatKind* kind = FindVideoFormatKind(source.formattype);
  return kind && kind->hasPictureAspect && block.size() >= kind->structureSize &&
         destination->AllocFormatBuffer(block.size() - kind->structureSize +
                                        sizeof(VIDEOINFOHEADER)) &&
         VideoInfo2BlockToVideoInfo(MutableFormatBytes(*destination), block,
                                    source.formattype == FORMAT_VideoInfo2);
}

bool VideoInfo2BlockToVideoInfo(MutableByteView destination, ByteView source, bool copyPalette) {
  if (source.size() < sizeof(VIDEOINFOHEADER2)) return false;
  const BITMAPINFOHEADER header = ByteCursor(source).ReadObject<VIDEOINFOHEADER2>().bmiHeader;
  uint64_t bitmapSize = header.biSize;
  if (copyPalette && header.biPlanes == 1 && IsPalettized(header)) {
    const uint64_t entries = header.biClrUsed != 0 ? header.biClrUsed : 1u << header.biBitCount;
    bitmapSize += entries * sizeof(RGBQUAD);
  }

  ByteCursor cursor(source);
  const ByteView shared = cursor.ReadBytes(kBitmapHeaderOffset);
  cursor.Skip(kBitmapHeaderOffset2 - kBitmapHeaderOffset);
  const ByteView bitmap = cursor.ReadBytes(bitmapSize);
  if (!cursor.Ok() || destination.size() < shared.size() + bitmap.size()) return false;
  std::ranges::copy(bitmap, std::ranges::copy(shared, destination.begin()).out);
  return true;
}

bool CMediaType::MatchesPartial(const AM_MEDIA_TYPE& partial) const {
  if (partial.majortype != GUID_NULL && majortype != partial.majortype) return false;
  if (partial.subtype != GUID_NULL && subtype != partial.subtype) return false;
  if (partial.formattype == GUID_NULL) return true;
  if (partial.formattype == formattype) return FormatBlocksEqual(*this, partial);
  return MatchesAsVideoInfo(*this, partial) || MatchesAsVideoInfo(partial, *this);
}

bool CMediaType::operator==(const CMediaType& other) const {
  if (majortype != other.majortype || subtype != other.subtype) return false;
  if (formattype == other.formattype) {
    const size_t shorter = std::min(cbFormat, other.cbFormat);
    if (cbFormat != other.cbFormat && shorter < ComparableSize(*this).value_or(SIZE_MAX)) {
      return false;
    }
    if (StartAlike(FormatBytes(*this), FormatBytes(other), shorter)) return true;
  }
  return VideoTypesEquivalent(*this, other);
}

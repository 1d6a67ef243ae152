#include "common/media/pixel_format.h"

#include "common/media/palette.h"
#include "common/media/video_format.h"
#include "common/media_guids.h"
#include "common/result.h"

namespace {

using enum PixelFormat;

struct FormatEntry {
  PixelFormat format;
  const GUID* rgbSubtype;  // null for a subtype that is made from the code
  uint32_t code;
  PixelFormatDescription description;
  Ratio block;

  GUID Subtype() const { return rgbSubtype ? *rgbSubtype : FourccSubtype(code); }
};

constexpr FormatEntry Rgb(PixelFormat format, const GUID* subtype, WORD bitCount) {
  const DWORD compression = bitCount == 16 ? BI_BITFIELDS : BI_RGB;
  return {format, subtype, 0, {bitCount, compression, false}, {1, 1}};
}

// Formats whose blocks span several rows are the planar ones.
constexpr FormatEntry Coded(PixelFormat format, const char (&code)[5], WORD bitCount, Ratio block) {
  return {format, nullptr, FourCC(code), {bitCount, SwapFourCC(FourCC(code)), block.y > 1}, block};
}

constexpr FormatEntry kFormats[] = {
    Rgb(Rgb32, &MEDIASUBTYPE_RGB32, 32),
    Rgb(Argb32, &MEDIASUBTYPE_ARGB32, 32),
    Rgb(Rgb24, &MEDIASUBTYPE_RGB24, 24),
    Rgb(Rgb555, &MEDIASUBTYPE_RGB555, 16),
    Rgb(Rgb565, &MEDIASUBTYPE_RGB565, 16),
    Rgb(Rgb8Grey, &MEDIASUBTYPE_RGB8, 8),
    Rgb(Rgb8, &MEDIASUBTYPE_RGB8, 8),
    Rgb(Rgb4Grey, &MEDIASUBTYPE_RGB4, 4),
    Rgb(Rgb4, &MEDIASUBTYPE_RGB4, 4),
    Rgb(Rgb1Grey, &MEDIASUBTYPE_RGB1, 1),
    Rgb(Rgb1, &MEDIASUBTYPE_RGB1, 1),
    Coded(Grey12, "QGRY", 12, {1, 1}),
    Coded(Grey16, "QGRY", 16, {1, 1}),
    Coded(Yuy2, "YUY2", 16, {2, 1}),
    Coded(Uyvy, "UYVY", 16, {2, 1}),
    Coded(Yv12, "YV12", 12, {2, 2}),
    Coded(Yvyu, "YVYU", 16, {2, 1}),
    Coded(Iyu2, "IYU2", 24, {1, 1}),
    Coded(Iyu1, "IYU1", 12, {4, 1}),
    Coded(Y41p, "Y41P", 12, {8, 1}),
    Coded(Yvu9, "YVU9", 9, {4, 4}),
    Coded(Iy41, "IY41", 12, {8, 1}),
    Coded(Iuyv, "IUYV", 16, {2, 1}),
    Coded(I420, "I420", 12, {2, 2}),
    Coded(Iyuv, "IYUV", 12, {2, 2}),
    Coded(V210, "V210", 22, {6, 1}),
    Coded(V210, "v210", 22, {6, 1}),
    Coded(Nv12, "NV12", 12, {2, 2}),
    {Y800, nullptr, FourCC("Y800"), {8, BI_RGB, false}, {1, 1}},
    Coded(P010, "P010", 24, {2, 2}),
};

template <class Predicate>
const FormatEntry* FindEntry(Predicate predicate) {
  const FormatEntry* entry = std::ranges::find_if(kFormats, predicate);
  return entry != std::end(kFormats) ? entry : nullptr;
}

const FormatEntry* EntryOf(PixelFormat format) {
  return FindEntry([format](const FormatEntry& entry) { return entry.format == format; });
}

// Where formats share a subtype, the format block tells them apart.
bool FormatBlockAgrees(const FormatEntry& entry, const AM_MEDIA_TYPE& type) {
  if (HasGreyPalette(entry.format)) return IsGreyPaletteVideoType(type);
  if (entry.description.compression != kGreyScaleCompression) return true;

  const auto* info = FormatAs<VIDEOINFOHEADER>(type);
  if (!info || (type.formattype != FORMAT_VideoInfo && type.formattype != FORMAT_QGRYVideoInfo)) {
    return false;
  }
  const BITMAPINFOHEADER& header = info->bmiHeader;
  const uint64_t bitmapSize = header.biSize + uint64_t{header.biClrUsed} * sizeof(RGBQUAD);
  return header.biBitCount == entry.description.bitCount &&
         kBitmapHeaderOffset + bitmapSize <= type.cbFormat;
}

int64_t RoundDown(int64_t value, int64_t unit) { return value / unit * unit; }
int64_t RoundUp(int64_t value, int64_t unit) { return RoundDown(value + unit - 1, unit); }

int64_t ImageSize(PixelFormat format, int64_t stride, int64_t rows, WORD bitCount, bool planar) {
  const FormatEntry* entry = EntryOf(format);
  if (entry && entry->description.planar) {
    return rows * stride + (stride + 1) / 2 * RoundDown(rows, 2);
  }
  return planar ? (bitCount * rows * stride + 7) / 8 : rows * stride;
}

}  // namespace

PixelFormat GetPixelFormatId(const AM_MEDIA_TYPE& type) {
  const FormatEntry* found = FindEntry([&type](const FormatEntry& entry) {
    return entry.Subtype() == type.subtype && FormatBlockAgrees(entry, type);
  });
  return found ? found->format : PixelFormat::Unknown;
}

GUID GetPixelFormatSubtype(PixelFormat format) {
  const FormatEntry* entry = EntryOf(format);
  return entry ? entry->Subtype() : GUID_NULL;
}

HRESULT GetPixelFormatDescription(PixelFormat format, PixelFormatDescription* description) {
  const FormatEntry* entry = EntryOf(format);
  if (!entry) return VFW_E_INVALID_MEDIA_TYPE;
  *description = entry->description;
  return S_OK;
}

Ratio GetPixelFormatBlockSize(PixelFormat format) {
  const FormatEntry* entry = EntryOf(format);
  return entry ? entry->block : Ratio{1, 1};
}

bool IsRgbSubtype(const AM_MEDIA_TYPE& type) { return GetPixelFormatId(type) <= Rgb1; }

bool IsBottomUpRgbVideoType(const AM_MEDIA_TYPE& type) {
  const BITMAPINFOHEADER* header = GetVideoBitmapInfoHeader(type);
  return IsRgbSubtype(type) && header && header->biHeight > 0;
}

int64_t GetPixelFormatStride(PixelFormat format, LONG width, WORD bitCount, bool planar) {
  if (format == P010) return 2 * int64_t{width};
  if (planar) return width;
  if (format == V210) return RoundUp(RoundUp(width, 6) / 6 * 16, 128);
  return RoundUp(int64_t{width} * bitCount, 32) / 8;
}

int64_t GetBitmapStride(const BITMAPINFOHEADER& header) {
  const FormatEntry* found = FindEntry([&header](const FormatEntry& entry) {
    return entry.description.compression == header.biCompression;
  });
  return GetPixelFormatStride(found ? found->format : PixelFormat::Unknown, header.biWidth,
                              header.biBitCount, found && found->description.planar);
}

HRESULT GetPixelFormatStrideAndSize(PixelFormat format, Ratio size, WORD bitCount, bool planar,
                                    LONG* stride, LONG* imageSize) {
  if (!stride) return E_POINTER;
  const int64_t rowSize = GetPixelFormatStride(format, size.x, bitCount, planar);
  const int64_t rows = AbsoluteHeight(size.y);
  if (size.x < 0 || rowSize > INT32_MAX || rowSize * rows > INT32_MAX) return E_INVALIDARG;
  const int64_t total = ImageSize(format, rowSize, rows, bitCount, planar);
  if (total > INT32_MAX) return E_INVALIDARG;
  *stride = static_cast<LONG>(rowSize);
  if (imageSize) *imageSize = static_cast<LONG>(total);
  return S_OK;
}

HRESULT GetPixelFormatImageSize(PixelFormat format, Ratio size, LONG* stride, LONG* imageSize) {
  if (!stride) return E_POINTER;
  PixelFormatDescription description{};
  RETURN_IF_FAILED(GetPixelFormatDescription(format, &description));
  return GetPixelFormatStrideAndSize(format, size, description.bitCount, description.planar, stride,
                                     imageSize);
}

HRESULT GetPixelFormatLayout(PixelFormat format, Ratio size, bool roundUp,
                             PixelFormatLayout* layout) {
  const Ratio block = GetPixelFormatBlockSize(format);
  const auto round = roundUp ? RoundUp : RoundDown;
  const int64_t width = round(size.x, block.x);
  const int64_t rows = round(AbsoluteHeight(size.y), block.y);
  if (std::min(width, rows) <= 0 || std::max(width, rows) > INT32_MAX) return E_INVALIDARG;

  layout->size = {static_cast<LONG>(width), static_cast<LONG>(size.y < 0 ? -rows : rows)};
  RETURN_IF_FAILED(GetPixelFormatDescription(format, &layout->description));
  return GetPixelFormatImageSize(format, layout->size, &layout->stride, &layout->imageSize);
}

HRESULT GetVideoImageByteSize(const AM_MEDIA_TYPE& type, LONG* imageSize) {
  const PixelFormat format = GetPixelFormatId(type);
  const BITMAPINFOHEADER* header = GetVideoBitmapInfoHeader(type);
  if (format == PixelFormat::Unknown || !header) return VFW_E_INVALID_MEDIA_TYPE;
  PixelFormatLayout layout{};
  RETURN_IF_FAILED(GetPixelFormatLayout(format, FrameSize(*header), true, &layout));
  *imageSize = layout.imageSize;
  return S_OK;
}

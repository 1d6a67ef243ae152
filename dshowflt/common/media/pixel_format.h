// The uncompressed video formats, and how their pictures lie in memory. A negative height, which
// marks a top-down picture, takes as much room as a positive one.
#pragma once

#include <array>

#include "common/fourcc.h"
#include "common/media/aspect_ratio.h"

inline constexpr DWORD kGreyScaleCompression = SwapFourCC(FourCC("QGRY"));

// The bits of red, green and blue in a pixel, as they follow a BI_BITFIELDS bitmap header.
using ColourMasks = std::array<DWORD, 3>;
inline constexpr ColourMasks kRgb555Masks = {0x7C00, 0x03E0, 0x001F};
inline constexpr ColourMasks kRgb565Masks = {0xF800, 0x07E0, 0x001F};

enum class PixelFormat {
  Rgb32,
  Argb32,
  Rgb24,
  Rgb555,
  Rgb565,
  Rgb8Grey,
  Rgb8,
  Rgb4Grey,
  Rgb4,
  Rgb1Grey,
  Rgb1,
  Grey12,
  Grey16,
  Yuy2,
  Uyvy,
  Yv12,
  Yvyu,
  Iyu2,
  Iyu1,
  Y41p,
  Yvu9,
  Iy41,
  Iuyv,
  I420,
  Iyuv,
  V210,
  Nv12,
  Y800,
  P010,
  Unknown,
};

constexpr bool HasGreyPalette(PixelFormat format) {
  using enum PixelFormat;
  return format == Rgb8Grey || format == Rgb4Grey || format == Rgb1Grey;
}

struct PixelFormatDescription {
  WORD bitCount;
  DWORD compression;
  bool planar;
};

struct PixelFormatLayout {
  Ratio size;  // in whole pixel blocks; the height keeps its sign
  LONG stride;
  LONG imageSize;
  PixelFormatDescription description;
};

PixelFormat GetPixelFormatId(const AM_MEDIA_TYPE& type);
// GUID_NULL for an unknown format.
GUID GetPixelFormatSubtype(PixelFormat format);
// VFW_E_INVALID_MEDIA_TYPE for an unknown format.
HRESULT GetPixelFormatDescription(PixelFormat format, PixelFormatDescription* description);
// The smallest group of pixels that can be stored.
Ratio GetPixelFormatBlockSize(PixelFormat format);

bool IsRgbSubtype(const AM_MEDIA_TYPE& type);
bool IsBottomUpRgbVideoType(const AM_MEDIA_TYPE& type);

// The bytes from one row to the next; of a planar format, in its first plane.
int64_t GetPixelFormatStride(PixelFormat format, LONG width, WORD bitCount, bool planar);
// The same for the picture of a bitmap header, whose compression tells the format.
int64_t GetBitmapStride(const BITMAPINFOHEADER& header);

// These answer E_INVALIDARG for a negative width or a picture of 2 GiB and more. `imageSize` may be
// null.
HRESULT GetPixelFormatStrideAndSize(PixelFormat format, Ratio size, WORD bitCount, bool planar,
                                    LONG* stride, LONG* imageSize);
HRESULT GetPixelFormatImageSize(PixelFormat format, Ratio size, LONG* stride, LONG* imageSize);

// Rounds the size to whole pixel blocks; E_INVALIDARG when none is left.
HRESULT GetPixelFormatLayout(PixelFormat format, Ratio size, bool roundUp,
                             PixelFormatLayout* layout);
// The bytes of one frame, rounded up to whole pixel blocks.
HRESULT GetVideoImageByteSize(const AM_MEDIA_TYPE& type, LONG* imageSize);

// The uncompressed video formats, and how their pictures lie in memory. A negative height, which
// marks a top-down picture, takes as much room as a positive one.
#pragma once

#include "common/fourcc.h"
#include "common/media/aspect_ratio.h"

inline constexpr DWORD kGreyScaleCompression = SwapFourCC(FourCC("QGRY"));

enum class PixelFormat {
  kRgb32,
  kArgb32,
  kRgb24,
  kRgb555,
  kRgb565,
  kRgb8Grey,
  kRgb8,
  kRgb4Grey,
  kRgb4,
  kRgb1Grey,
  kRgb1,
  kGrey12,
  kGrey16,
  kYuy2,
  kUyvy,
  kYv12,
  kYvyu,
  kIyu2,
  kIyu1,
  kY41p,
  kYvu9,
  kIy41,
  kIuyv,
  kI420,
  kIyuv,
  kV210,
  kNv12,
  kY800,
  kP010,
  kUnknown,
};

constexpr bool HasGreyPalette(PixelFormat format) {
  using enum PixelFormat;
  return format == kRgb8Grey || format == kRgb4Grey || format == kRgb1Grey;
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

// The fields that all video format blocks share, and conversions between the blocks. Nothing here
// reads or writes beyond a block: one that is too short gives the function's failure answer.
#pragma once

#include <optional>

#include "common/media/aspect_ratio.h"
#include "common/media/bitmap_header.h"
#include "common/media/media_type.h"

inline constexpr REFERENCE_TIME kDefaultFrameDuration = 333'333;

inline constexpr size_t kBitmapHeaderOffset = offsetof(VIDEOINFOHEADER, bmiHeader);
inline constexpr size_t kBitmapHeaderOffset2 = offsetof(VIDEOINFOHEADER2, bmiHeader);

// One of the five video format types. All start alike, up to and including AvgTimePerFrame.
struct VideoFormatKind {
  const GUID* formatType;
  size_t minimumSize;     // without the sequence header of the MPEG kinds
  size_t structureSize;   // as declared, with room for the first byte of that header
  bool hasPictureAspect;  // starts with a VIDEOINFOHEADER2 rather than a VIDEOINFOHEADER
};

// Null for a format type that is not video.
const VideoFormatKind* FindVideoFormatKind(const GUID& formatType);

// Null when the type has none. biSize is as it came: see GetVideoHeaderExtension.
const BITMAPINFOHEADER* GetVideoBitmapInfoHeader(const AM_MEDIA_TYPE& type);
BITMAPINFOHEADER* GetVideoBitmapInfoHeader(AM_MEDIA_TYPE& type);

// From the bitmap header to the end of the block; empty when the type has none.
ByteView GetVideoBitmapBytes(const AM_MEDIA_TYPE& type);
MutableByteView GetVideoBitmapBytes(AM_MEDIA_TYPE& type);

// The biSize - 40 bytes behind the bitmap header, where codecs keep their own data. Nothing when
// there is no header, or biSize is below 40 or runs past the block.
std::optional<ByteView> GetVideoHeaderExtension(const AM_MEDIA_TYPE& type);

// The height keeps its sign. E_UNEXPECTED for an empty or short block, E_INVALIDARG for a format
// type that is not video.
HRESULT GetVideoSizeAndAspect(const AM_MEDIA_TYPE& type, Ratio* size, Ratio* pictureAspect);
// Horizontal to vertical spacing in lowest terms, whichever way up the picture is stored.
HRESULT GetVideoPixelAspect(const AM_MEDIA_TYPE& type, Ratio* pixelAspect);

// FORMAT_VideoInfo, or what IsSquarePixelVideoInfo2 accepts.
bool IsSquarePixelVideoType(const AM_MEDIA_TYPE& type);
bool IsSquarePixelVideoInfo2(const AM_MEDIA_TYPE& type);
// Whether the source rectangle, or else the frame, has the shape of the picture aspect.
bool IsSquarePixelVideoInfo2Header(const VIDEOINFOHEADER2& header);

// The size grown in one direction to the shape of the picture aspect. The height keeps its sign.
// An aspect with a term of 0 changes nothing.
Ratio EnlargeToPictureAspect(Ratio size, Ratio pictureAspect);

inline Ratio PictureAspect(const VIDEOINFOHEADER2& header) {
  return {static_cast<LONG>(header.dwPictAspectRatioX),
          static_cast<LONG>(header.dwPictAspectRatioY)};
}

inline void SetPictureAspect(VIDEOINFOHEADER2* header, Ratio aspect) {
  header->dwPictAspectRatioX = aspect.x;
  header->dwPictAspectRatioY = aspect.y;
}

// AvgTimePerFrame, or null when the type has none.
const REFERENCE_TIME* GetVideoFrameDurationPointer(const AM_MEDIA_TYPE& type);
REFERENCE_TIME* GetVideoFrameDurationPointer(AM_MEDIA_TYPE& type);
// kDefaultFrameDuration when the type has none; a stored 0 stays 0.
REFERENCE_TIME GetVideoFrameDuration(const AM_MEDIA_TYPE& type);
// Frames per second; 0 for a duration of 0.
double GetVideoFrameRate(const AM_MEDIA_TYPE& type);
HRESULT SetVideoFrameDuration(AM_MEDIA_TYPE& type, REFERENCE_TIME duration);
// Turns the rounded-up NTSC duration into the rounded-down one, and answers whether it did.
bool NormalizeFrameDuration(AM_MEDIA_TYPE& type);

// These change the format type and the block, and on failure neither. With `adjustAspect` the frame
// grows to the picture aspect, which a VIDEOINFOHEADER cannot state. The sequence header of an
// MPEG2VIDEOINFO becomes the extension of the bitmap header.
HRESULT ConvertToVideoInfo(CMediaType& type, bool adjustAspect);
HRESULT ConvertToVideoInfoCopy(const AM_MEDIA_TYPE& source, CMediaType* destination,
                               bool adjustAspect);
HRESULT ConvertToVideoInfo2(CMediaType& type);

// The same on bare blocks; false when either is too short for what is to be copied. The trailing
// bytes are the header's extension and its masks or colour table.
bool VideoInfo2ToVideoInfoHeader(MutableByteView destination, ByteView source, bool adjustAspect,
                                 bool copyTrailingBytes);
// The extension is always copied, the masks or the colour table on request.
bool VideoInfoToVideoInfoHeader2(MutableByteView destination, ByteView source, bool copyPalette);

// Fill `destination` with the type's block as the one structure or the other, followed on request
// by its colour table. E_INVALIDARG when the block or the destination is too short.
HRESULT GetVideoInfoHeader(const AM_MEDIA_TYPE& type, MutableByteView destination,
                           bool copyPalette);
HRESULT GetVideoInfoHeader2(const AM_MEDIA_TYPE& type, MutableByteView destination,
                            bool copyPalette);

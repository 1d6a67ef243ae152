// When two media types mean the same: the rules behind CMediaType's MatchesPartial and operator==.
#pragma once

#include <optional>

#include "common/media/video_format.h"

// What comparisons look at in a video format block.
struct VideoFormatFields {
  RECT source, target;
  REFERENCE_TIME frameDuration;
  Ratio pictureAspect;  // the frame size, where the block states none
  BITMAPINFOHEADER header;
};

bool IsVideoFormatType(const GUID& formatType);
// Nothing for another format type, or a block shorter than its declared structure.
std::optional<VideoFormatFields> GetVideoFormatFields(const AM_MEDIA_TYPE& type);

bool FormatBlocksEqual(const AM_MEDIA_TYPE& a, const AM_MEDIA_TYPE& b);

// Whether the blocks describe the same picture at the same rate, whatever their format types.
// Palettes and the codec's own data do not count.
bool VideoTypesEquivalent(const AM_MEDIA_TYPE& a, const AM_MEDIA_TYPE& b);

// Equal, or both a way of saying "the whole frame".
bool RectsEquivalent(const RECT& a, const RECT& b, const BITMAPINFOHEADER& header);

// A copy whose block is laid out as a VIDEOINFOHEADER. It keeps the source's format type, so it
// serves comparisons only.
bool CopyAsVideoInfo(const AM_MEDIA_TYPE& source, CMediaType* destination);

// Copies all but the fields that only a VIDEOINFOHEADER2 has. False when a block is too short.
bool VideoInfo2BlockToVideoInfo(MutableByteView destination, ByteView source, bool copyPalette);

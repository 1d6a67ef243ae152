// The visible part of a video frame, and the shape in which it is shown.
#pragma once

#include "common/media/aspect_ratio.h"
#include "common/media/media_type.h"

struct VisibleArea {
  Ratio size;
  int64_t stride;
  LONG rows;  // of the whole frame
};

// The rectangle's size, at most `limit`; an empty rectangle stands for all of it.
Ratio ClipRectSize(const RECT& rect, Ratio limit);

VisibleArea GetVisibleSizeAndStride(const RECT& rect, const BITMAPINFOHEADER& header);
// That of the type's target rectangle; E_INVALIDARG when it has no bitmap header.
HRESULT GetVideoVisibleSizeAndStride(const AM_MEDIA_TYPE& type, VisibleArea* area);

// Empty rectangles for a type without any. Answers whether either is neither empty nor the frame.
bool GetVideoRects(const AM_MEDIA_TYPE& type, RECT* source, RECT* target);

// Converts the type to FORMAT_VideoInfo2 when its block cannot state the aspect otherwise.
HRESULT SetVideoPictureAspect(CMediaType& type, Ratio pictureAspect);

// Makes `destination` show its picture in the shape of `source`, a FORMAT_VideoInfo2 type: one of
// the same format takes over the aspect and the flags, any other gets a larger frame.
HRESULT ApplyVideoInfo2Aspect(AM_MEDIA_TYPE& destination, const AM_MEDIA_TYPE& source);

// Video media types as tests spell them.
#pragma once

#include "common/fourcc.h"
#include "common/media/video_format.h"
#include "support/test_bytes.h"

// A test names only the fields it cares about. The defaults give square pixels, as 720:480 is 3:2,
// at about 30 pictures a second.
struct VideoTypeRecipe {
  GUID format = FORMAT_VideoInfo;
  uint32_t code = FourCC("YUY2");  // the subtype and the compression
  Ratio size = {720, 480};
  Ratio aspect = {3, 2};  // where the format has one
  WORD bits = 16;
  REFERENCE_TIME duration = 333'333;
  RECT source = {};
  RECT target = {};
  DWORD headerSize = sizeof(BITMAPINFOHEADER);
  DWORD colours = 0;
  Bytes tail = {};  // behind the format's structure
};

inline CMediaType MakeVideoType(const VideoTypeRecipe& recipe) {
  // The format must be one that FindVideoFormatKind knows, as the result is used unchecked.
  const VideoFormatKind& kind = *FindVideoFormatKind(recipe.format);
  CMediaType type;
  type.SetType(MEDIATYPE_Video);
  type.SetSubtype(FourccSubtype(recipe.code));
  type.SetFormatType(recipe.format);
  // The block gets its full size here, before the pointers below are taken into it.
  type.SetFormat(Join({Bytes(kind.minimumSize), recipe.tail}));

  // VIDEOINFOHEADER2 has these three fields at the same places, so one view serves both.
  auto& info = *FormatAs<VIDEOINFOHEADER>(type);
  info.rcSource = recipe.source;
  info.rcTarget = recipe.target;
  info.AvgTimePerFrame = recipe.duration;
  if (kind.hasPictureAspect) SetPictureAspect(FormatAs<VIDEOINFOHEADER2>(type), recipe.aspect);

  BITMAPINFOHEADER& header = *GetVideoBitmapInfoHeader(type);
  // Taken as given, not worked out from the tail; a caller whose tail belongs to the header adds
  // its size.
  header.biSize = recipe.headerSize;
  header.biWidth = recipe.size.x;
  header.biHeight = recipe.size.y;
  header.biPlanes = 1;
  header.biBitCount = recipe.bits;
  header.biCompression = SwapFourCC(recipe.code);
  header.biClrUsed = recipe.colours;
  return type;
}

inline Bytes BlockOf(const AM_MEDIA_TYPE& type) { return ToBytes(FormatBytes(type)); }

// Media types that the filter knows and the platform does not declare.
#pragma once

#include "platform/platform.h"

inline constexpr GUID MEDIATYPE_Subtitle = GuidLiteral("E487EB08-6B26-4BE9-9DD3-993434D313FD");
inline constexpr GUID MEDIASUBTYPE_UTF8 = GuidLiteral("87C0B230-03A8-4FDF-8010-B27A5848200D");
inline constexpr GUID FORMAT_SubtitleInfo = GuidLiteral("A33D2F7D-96BC-4337-B23B-A8B9FBC295E9");

// The extended video format: a VIDEOINFOHEADER followed by the bit range of grey-scale pixels.
inline constexpr GUID FORMAT_QGRYVideoInfo = GuidLiteral("48799704-2735-4BE6-A0CE-DDC62C25A4F2");

// The format block of FORMAT_SubtitleInfo.
struct SUBTITLEINFO {
  DWORD dwOffset;   // of the codec's own data within the block
  char IsoLang[4];  // ISO 639-2
  WCHAR TrackName[256];
};
static_assert(sizeof(SUBTITLEINFO) == 520);

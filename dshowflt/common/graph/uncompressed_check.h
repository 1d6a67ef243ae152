// Whether a media type is one of the uncompressed video formats that a filter takes.
#pragma once

#include "platform/platform.h"

inline constexpr uint32_t kAcceptRgb8Grey = 0x0001;
inline constexpr uint32_t kAcceptRgb8 = 0x0002;
inline constexpr uint32_t kAcceptRgb555 = 0x0004;  // and ARGB1555
inline constexpr uint32_t kAcceptRgb565 = 0x0008;
inline constexpr uint32_t kAcceptRgb24 = 0x0010;
inline constexpr uint32_t kAcceptRgb32 = 0x0020;  // and ARGB32
inline constexpr uint32_t kAcceptYuy2 = 0x0040;
inline constexpr uint32_t kAcceptUyvy = 0x0080;
inline constexpr uint32_t kAcceptYv12 = 0x0100;
inline constexpr uint32_t kAcceptGrey12 = 0x0200;
inline constexpr uint32_t kAcceptGrey16 = 0x0400;
inline constexpr uint32_t kAcceptYuyv = 0x0800;
inline constexpr uint32_t kAcceptIyu2 = 0x1000;
inline constexpr uint32_t kAcceptAllUncompressed = 0x1FFF;

enum class VideoFormatChoice { VideoInfo, VideoInfo2, Either };

// S_OK or VFW_E_TYPE_NOT_ACCEPTED; VFW_E_INVALID_MEDIA_TYPE for a block without a bitmap header.
HRESULT CheckUncompressedVideoType(const AM_MEDIA_TYPE& type, uint32_t accepted,
                                   VideoFormatChoice choice);

#pragma once

#include "platform/platform.h"

inline constexpr uint32_t kCopyTime = 0x01;
inline constexpr uint32_t kCopyMediaTime = 0x02;
inline constexpr uint32_t kCopyMediaType = 0x04;
inline constexpr uint32_t kCopyPreroll = 0x08;
inline constexpr uint32_t kCopyDiscontinuity = 0x10;
inline constexpr uint32_t kCopySyncPoint = 0x20;
inline constexpr uint32_t kCopyData = 0x40;

// Copies in the order above, up to the first failure. Times are copied only when the source has
// both ends. Data that does not fit is VFW_E_BUFFER_OVERFLOW.
HRESULT CopySampleProperties(IMediaSample* source, IMediaSample* destination, uint32_t properties);

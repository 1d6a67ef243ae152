// How long data lasts, judged by its size and the rate that its format states.
#pragma once

#include <optional>

#include "platform/platform.h"

// The average rate of a WAVEFORMATEX format; 0 for any other format, and for a block too short.
uint32_t AudioBytesPerSecond(const AM_MEDIA_TYPE& type);

// The time that `count` units take at a rate other than 0, rounded down.
REFERENCE_TIME DurationAtRate(uint64_t count, uint32_t perSecond);

// Nothing when the format states no rate.
std::optional<REFERENCE_TIME> DurationOfBytes(const AM_MEDIA_TYPE& type, uint32_t size);

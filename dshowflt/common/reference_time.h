// The unit of REFERENCE_TIME, and of every other time that is not in a track's own timescale.
#pragma once

#include <cstdint>

inline constexpr uint64_t kUnitsPerSecond = 10'000'000;

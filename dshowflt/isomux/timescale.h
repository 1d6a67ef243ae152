// Durations, in 100 ns units, as the numbers that boxes hold. Nothing here wraps or divides by
// zero.
#pragma once

#include <algorithm>
#include <cstdint>

#include "common/reference_time.h"
#include "common/saturating.h"

// Readers take the duration of a sample as a signed 32-bit number.
inline constexpr uint64_t kLongestDelta = INT32_MAX;

// Some 57 years, the most that any timescale can count in 63 bits.
inline constexpr uint64_t kLongestDuration = uint64_t{1} << 54;

// The time from one moment to a later one; 0 when it is not later.
constexpr uint64_t TimeBetween(int64_t from, int64_t to) {
  if (to <= from) return 0;
  return std::min(static_cast<uint64_t>(to) - static_cast<uint64_t>(from), kLongestDuration);
}

// Halves round up.
constexpr uint64_t ToTimescale(uint64_t duration, uint32_t timescale) {
  duration = std::min(duration, kLongestDuration);
  return duration / kUnitsPerSecond * timescale +
         (duration % kUnitsPerSecond * timescale + kUnitsPerSecond / 2) / kUnitsPerSecond;
}

constexpr uint64_t FromTimescale(uint64_t ticks, uint32_t timescale) {
  const uint64_t seconds = std::min(ticks / timescale, kLongestDuration / kUnitsPerSecond);
  return seconds * kUnitsPerSecond +
         (ticks % timescale * kUnitsPerSecond + timescale / 2) / timescale;
}

// Bits per second; 0 for no duration.
constexpr uint32_t BitRate(uint64_t bytes, uint64_t duration) {
  constexpr uint64_t kFactor = 8 * kUnitsPerSecond;
  // Beyond 230 GB the product needs more than 64 bits; the bits given up are far below the
  // result's.
  for (; bytes > UINT64_MAX / kFactor; bytes /= 2) duration /= 2;
  return duration == 0 ? 0 : ClampToU32(bytes * kFactor / duration);
}

// Frames per second in 16.16 fixed point; 0 for no duration.
constexpr uint32_t FixedFrameRate(int64_t frameDuration) {
  return frameDuration <= 0 ? 0 : ClampToU32((kUnitsPerSecond << 16) / frameDuration);
}

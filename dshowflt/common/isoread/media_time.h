// Moving the times that a file dictates from one timescale to another, without overflow.
#pragma once

#include "common/reference_time.h"
#include "common/saturating.h"

inline constexpr int64_t kReferenceTimescale = kUnitsPerSecond;

// (value * factor + bias) / divisor, also where the product alone would not fit; 0 for a divisor of
// 0. Factor and bias have at most 32 bits.
constexpr int64_t Rescale(int64_t value, int64_t factor, int64_t divisor, int64_t bias = 0) {
  if (divisor <= 0) return 0;
  const auto fits = [](int64_t product) {
    return product > INT64_MIN && product < INT64_MAX - UINT32_MAX;
  };
  if (const int64_t product = SaturatingMultiply(value, factor); fits(product)) {
    return (product + bias) / divisor;
  }
  const int64_t rest = SaturatingMultiply(value % divisor, factor);
  const double fraction = static_cast<double>(value % divisor) / static_cast<double>(divisor);
  return SaturatingAdd(
      SaturatingMultiply(value / divisor, factor),
      fits(rest) ? (rest + bias) / divisor : static_cast<int64_t>(fraction * factor));
}

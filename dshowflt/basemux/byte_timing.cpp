/*
 * Turns a size in bytes into a duration by way of the rate in the media type's format block.
 * DurationOfBytes tries the video bit rate first and the audio byte rate second; a helper that
 * answers 0 has no rate to offer, which also keeps a zero divisor away from DurationAtRate.
 */
#include "basemux/byte_timing.h"

#include <cstddef>

#include "common/media/media_type.h"
#include "common/reference_time.h"

namespace {

uint32_t VideoBitsPerSecond(const AM_MEDIA_TYPE& type) {
  const GUID& format = type.formattype;
  if (format != FORMAT_VideoInfo && format != FORMAT_VideoInfo2 && format != FORMAT_MPEGVideo &&
      format != FORMAT_MPEG2Video) {
    return 0;
  }
  // All four blocks begin alike.
  const auto* video =
      FormatAs<VIDEOINFOHEADER>(type, offsetof(VIDEOINFOHEADER, dwBitRate) + sizeof(DWORD));
  return video ? video->dwBitRate : 0;
}

}  // namespace

uint32_t AudioBytesPerSecond(const AM_MEDIA_TYPE& type) {
  if (type.formattype != FORMAT_WaveFormatEx) return 0;
  const auto* audio =
      FormatAs<WAVEFORMATEX>(type, offsetof(WAVEFORMATEX, nAvgBytesPerSec) + sizeof(DWORD));
  return audio ? audio->nAvgBytesPerSec : 0;
}

REFERENCE_TIME DurationAtRate(uint64_t count, uint32_t perSecond) {
  // Whole seconds and the remainder are scaled apart, because count * kUnitsPerSecond could
  // overflow. 250 units at 100 per second give 2 seconds and a remainder of 50, together 2.5 s.
  // Results too long for the type become INT64_MAX.
  const uint64_t seconds = count / perSecond;
  if (seconds >= INT64_MAX / kUnitsPerSecond) return INT64_MAX;
  return static_cast<REFERENCE_TIME>(seconds * kUnitsPerSecond +
                                     count % perSecond * kUnitsPerSecond / perSecond);
}

std::optional<REFERENCE_TIME> DurationOfBytes(const AM_MEDIA_TYPE& type, uint32_t size) {
  if (const uint32_t rate = VideoBitsPerSecond(type)) return DurationAtRate(size * 8ULL, rate);
  if (const uint32_t rate = AudioBytesPerSecond(type)) return DurationAtRate(size, rate);
  return std::nullopt;
}

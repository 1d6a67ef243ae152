#pragma once

#include "common/text_ring.h"
#include "platform/platform.h"

// The local time between a prefix and a suffix, as in "cap09_05_07_042.avi". See TextRing for how
// long the text lasts.
inline const char* TimeStampedName(const char* prefix, const char* suffix) {
  thread_local TextRing<4, MAX_PATH> ring;
  SYSTEMTIME now;
  GetLocalTime(&now);
  return ring.Format("%s%02d_%02d_%02d_%03d%s", prefix, now.wHour, now.wMinute, now.wSecond,
                     now.wMilliseconds, suffix);
}

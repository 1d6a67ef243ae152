// Media types in words, for trace lines. See TextRing for how long a text lasts.
#pragma once

#include "platform/platform.h"

// The type may be null, and its format block of any size.
const char* MediaTypeText(const AM_MEDIA_TYPE* type);
void TraceMediaType(const char* label, const AM_MEDIA_TYPE* type);

// A value of biCompression.
const char* CompressionText(DWORD compression);

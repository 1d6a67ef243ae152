#pragma once

#include "platform/platform.h"

// Windows only. See TextRing for how long the text lasts.
const char* WindowMessageName(UINT message);

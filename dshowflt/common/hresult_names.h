#pragma once

#include "platform/platform.h"

// The name of a result, or its number when it has none. See TextRing for how long the text lasts.
const char* TraceHresultName(HRESULT hr);

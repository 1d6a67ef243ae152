// Events and changes of state in words. See TextRing for how long a text lasts.
#pragma once

#include "platform/platform.h"

// A filter graph's event: its name alone, or with its parameters.
const char* EventName(LONG code);
const char* EventText(LONG code, LONG_PTR first, LONG_PTR second);

const char* DvdDomainName(uint32_t domain);
const char* FilterStateName(uint32_t state);
// Why the module's entry point was called.
const char* DllReasonName(DWORD reason);

#pragma once

#include <span>

#include "platform/platform.h"

// Writes a filter's name and class, as in "Writer {8596E5F0-...}"; one that tells no name is a
// "Bad Filter". A text that does not fit is cut, and the answer is ERROR_INSUFFICIENT_BUFFER as an
// HRESULT. A buffer that is empty or beyond 2^31 - 1 characters is E_INVALIDARG.
HRESULT GetFilterDescription(IBaseFilter* filter, std::span<WCHAR> out);

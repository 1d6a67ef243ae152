// Between wide text and ANSI text, which here is text in the calling thread's code page.
// Both take null for the empty text.
#pragma once

#include "common/buffer.h"

HRESULT AnsiToBstr(const char* text, BSTR* wide);
HRESULT WideToAnsi(const WCHAR* text, CBuffer* ansi);

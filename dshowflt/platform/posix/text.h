// Conversion between 8-bit and wide text. Every code page is UTF-8 here.
#pragma once

#include "platform/posix/types.h"

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_THREAD_ACP = 3;
inline constexpr UINT CP_UTF8 = 65001;

constexpr bool IS_HIGH_SURROGATE(WCHAR unit) { return (unit & 0xFC00) == 0xD800; }
constexpr bool IS_LOW_SURROGATE(WCHAR unit) { return (unit & 0xFC00) == 0xDC00; }

// Malformed input becomes U+FFFD.
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* text, int length, WCHAR* out,
                        int capacity);
int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* text, int length, char* out,
                        int capacity, const char* defaultCharacter, BOOL* usedDefault);

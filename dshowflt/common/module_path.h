#pragma once

#include "platform/platform.h"

// In characters, with the terminator.
inline constexpr DWORD kLongestPath = 32768;

// Windows only: the whole path of a loaded module's file, however long and in whatever script.
HRESULT GetModulePath(HMODULE module, WideString* path);

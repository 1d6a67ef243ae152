// The basic types of Win32, at the widths they have there.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/guid_literal.h"

#define WINAPI
#define CALLBACK
#define STDMETHODCALLTYPE
#define STDMETHODIMP HRESULT
#define STDMETHODIMP_(type) type
// WCHAR is char16_t, so a wide literal needs the u prefix; L would give 32-bit units on Linux.
#define OLESTR(text) u##text

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using SHORT = int16_t;
using USHORT = uint16_t;
using INT = int32_t;
using UINT = uint32_t;
using LONG = int32_t;
using ULONG = uint32_t;
using LONGLONG = int64_t;
using ULONGLONG = uint64_t;
using LONG_PTR = intptr_t;
using DWORD_PTR = uintptr_t;
using SIZE_T = size_t;
using BOOL = int32_t;
using HRESULT = int32_t;
using HANDLE = void*;

using WCHAR = char16_t;
using OLECHAR = WCHAR;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using LPOLESTR = WCHAR*;

using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const GUID&;
using REFCLSID = const GUID&;

inline constexpr BOOL FALSE = 0;
inline constexpr BOOL TRUE = 1;
inline constexpr int MAX_PATH = 260;
inline constexpr GUID GUID_NULL{};
inline constexpr GUID IID_NULL{};

struct LARGE_INTEGER {
  LONGLONG QuadPart;
};

struct ULARGE_INTEGER {
  ULONGLONG QuadPart;
};

struct RECT {
  LONG left, top, right, bottom;
};

// Two 32-bit halves, the low one first, aligned to 4 bytes. Join them by shifting, as a cast to a
// 64-bit pointer would assume an alignment of 8.
struct FILETIME {
  DWORD dwLowDateTime, dwHighDateTime;
};

// Now in system.cpp fills this by position, so the order counts: the day of the week comes before
// the day of the month.
struct SYSTEMTIME {
  WORD wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds;
};

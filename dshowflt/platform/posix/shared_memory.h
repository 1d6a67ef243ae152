// Named blocks of zeroed memory. A name is known within the process only, and a view lasts as long
// as the handle that it came from.
#pragma once

#include "platform/posix/types.h"

inline constexpr DWORD PAGE_READWRITE = 4;
inline constexpr DWORD FILE_MAP_WRITE = 2;

HANDLE CreateFileMappingA(HANDLE file, void* security, DWORD protection, DWORD sizeHigh, DWORD size,
                          const char* name);
void* MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offset, SIZE_T size);
inline BOOL UnmapViewOfFile(const void* /*view*/) { return TRUE; }

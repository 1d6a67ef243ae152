// The last error, handles, the process heap, clocks and integer arithmetic.
#pragma once

#include "platform/posix/types.h"

DWORD GetLastError();
void SetLastError(DWORD error);

inline constexpr DWORD FORMAT_MESSAGE_MAX_WIDTH_MASK = 0xFF;
inline constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x200;
inline constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x1000;

// There are no message tables here, so no message is ever found.
inline DWORD FormatMessageA(DWORD /*flags*/, const void* /*source*/, DWORD /*message*/,
                            DWORD /*language*/, char* /*out*/, DWORD /*capacity*/,
                            void* /*arguments*/) {
  return 0;
}

// What every HANDLE of this layer, the heap's apart, points at.
struct KernelObject {
  virtual ~KernelObject() = default;
};

#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(-1))
BOOL CloseHandle(HANDLE handle);

inline HANDLE GetCurrentProcess() { return INVALID_HANDLE_VALUE; }
// Counts the open file descriptors.
BOOL GetProcessHandleCount(HANDLE process, DWORD* count);

inline HANDLE GetProcessHeap() { return nullptr; }
void* HeapAlloc(HANDLE heap, DWORD flags, SIZE_T size);
void* HeapReAlloc(HANDLE heap, DWORD flags, void* block, SIZE_T size);
BOOL HeapFree(HANDLE heap, DWORD flags, void* block);

DWORD GetTickCount();
void GetSystemTime(SYSTEMTIME* time);
void GetLocalTime(SYSTEMTIME* time);
BOOL SystemTimeToFileTime(const SYSTEMTIME* time, FILETIME* fileTime);

// Goes to the standard error stream.
void OutputDebugStringA(const char* text);

int MulDiv(int number, int numerator, int denominator);

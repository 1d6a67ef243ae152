/*
 * Backs process-level Win32 calls with the C library: the last error, closing handles, the heap,
 * clocks and debug output. Now does the work for both system time calls, which differ just in the
 * function that splits the seconds into fields. The last error is the one piece of state kept
 * here, and each thread has its own.
 */
#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/platform.h"

namespace {

thread_local DWORD g_lastError = 0;

SYSTEMTIME Now(tm* (*split)(const time_t*, tm*)) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm parts{};
  split(&now.tv_sec, &parts);
  const auto word = [](long value) { return static_cast<WORD>(value); };
  return {word(parts.tm_year + 1900), word(parts.tm_mon + 1),       word(parts.tm_wday),
          word(parts.tm_mday),        word(parts.tm_hour),          word(parts.tm_min),
          word(parts.tm_sec),         word(now.tv_nsec / 1'000'000)};
}

}  // namespace

DWORD GetLastError() { return g_lastError; }
void SetLastError(DWORD error) { g_lastError = error; }

BOOL CloseHandle(HANDLE handle) {
  if (!handle || handle == INVALID_HANDLE_VALUE) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The virtual destructor ends whatever object this is, so the handle must have been made from a
  // KernelObject pointer.
  delete static_cast<KernelObject*>(handle);
  return TRUE;
}

BOOL GetProcessHandleCount(HANDLE /*process*/, DWORD* count) {
  DIR* descriptors = opendir("/proc/self/fd");
  if (!descriptors) return FALSE;
  *count = 0;
  while (const dirent* entry = readdir(descriptors)) *count += entry->d_name[0] != '.';
  closedir(descriptors);
  return TRUE;
}

void* HeapAlloc(HANDLE /*heap*/, DWORD /*flags*/, SIZE_T size) { return std::malloc(size); }

void* HeapReAlloc(HANDLE /*heap*/, DWORD /*flags*/, void* block, SIZE_T size) {
  return std::realloc(block, size);
}

BOOL HeapFree(HANDLE /*heap*/, DWORD /*flags*/, void* block) {
  std::free(block);
  return TRUE;
}

DWORD GetTickCount() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Wraps to 0 after 2^32 ms, about 49.7 days, so ticks are to be compared by their unsigned
  // difference.
  return static_cast<DWORD>(now.tv_sec * 1000 + now.tv_nsec / 1'000'000);
}

void GetSystemTime(SYSTEMTIME* time) { *time = Now(gmtime_r); }
void GetLocalTime(SYSTEMTIME* time) { *time = Now(localtime_r); }

BOOL SystemTimeToFileTime(const SYSTEMTIME* time, FILETIME* fileTime) {
  constexpr int64_t kSecondsFrom1601To1970 = 11'644'473'600;
  tm parts{};
  parts.tm_year = time->wYear - 1900;
  parts.tm_mon = time->wMonth - 1;
  parts.tm_mday = time->wDay;
  parts.tm_hour = time->wHour;
  parts.tm_min = time->wMinute;
  parts.tm_sec = time->wSecond;
  // Counts ticks of 100 ns from 1601, taking the fields as UTC. The start of 1970 gives
  // 116444736000000000, split into low 0xD53E8000 and high 0x019DB1DE.
  const uint64_t ticks =
      ((timegm(&parts) + kSecondsFrom1601To1970) * 1000 + time->wMilliseconds) * 10'000;
  *fileTime = {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  return TRUE;
}

void OutputDebugStringA(const char* text) { std::fputs(text, stderr); }

// Rounds halves away from zero: for -7 * 1 / 2 the magnitude is (7 + 1) / 2 = 4, and the result
// -4. The product needs 64 bits. -1 stands for a zero denominator or a magnitude above INT32_MAX,
// but can also be a true result.
int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const int64_t product = int64_t{number} * numerator;
  const int64_t divisor = std::llabs(denominator);
  const int64_t magnitude = (std::llabs(product) + divisor / 2) / divisor;
  if (magnitude > INT32_MAX) return -1;
  return static_cast<int>((product < 0) != (denominator < 0) ? -magnitude : magnitude);
}

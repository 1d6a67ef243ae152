// Critical sections, events and thread identity.
#pragma once

#include <pthread.h>

#include "platform/posix/types.h"

using CRITICAL_SECTION = pthread_mutex_t;

void InitializeCriticalSection(CRITICAL_SECTION* section);
inline void DeleteCriticalSection(CRITICAL_SECTION* section) { pthread_mutex_destroy(section); }
inline void EnterCriticalSection(CRITICAL_SECTION* section) { pthread_mutex_lock(section); }
inline void LeaveCriticalSection(CRITICAL_SECTION* section) { pthread_mutex_unlock(section); }
inline BOOL TryEnterCriticalSection(CRITICAL_SECTION* section) {
  return pthread_mutex_trylock(section) == 0;
}

inline constexpr DWORD INFINITE = 0xFFFFFFFF;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_TIMEOUT = 258;

// Events have no names here, and are the only objects that can be waited for.
HANDLE CreateEventA(void* security, BOOL manualReset, BOOL signalled, const char* name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
DWORD WaitForSingleObject(HANDLE event, DWORD milliseconds);

DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
void Sleep(DWORD milliseconds);

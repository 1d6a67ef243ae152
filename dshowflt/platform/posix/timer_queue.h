// Periodic calls on a thread of their own. A queue holds one timer here.
#pragma once

#include "platform/posix/types.h"

using BOOLEAN = BYTE;
using WAITORTIMERCALLBACK = void (*)(void* context, BOOLEAN fired);
inline constexpr ULONG WT_EXECUTEDEFAULT = 0;

HANDLE CreateTimerQueue();
BOOL CreateTimerQueueTimer(HANDLE* timer, HANDLE queue, WAITORTIMERCALLBACK callback, void* context,
                           DWORD dueTime, DWORD period, ULONG flags);
// Sets the event, if there is one, once the last call has returned.
BOOL DeleteTimerQueueEx(HANDLE queue, HANDLE completionEvent);

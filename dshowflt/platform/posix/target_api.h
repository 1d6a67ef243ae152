// The part of Win32, COM and DirectShow that the system calls, for Linux.
#pragma once

#include "platform/posix/automation.h"
#include "platform/posix/com.h"
#include "platform/posix/dshow_control.h"
#include "platform/posix/dshow_guids.h"
#include "platform/posix/dshow_interfaces.h"
#include "platform/posix/files.h"
#include "platform/posix/formats.h"
#include "platform/posix/registry.h"
#include "platform/posix/results.h"
#include "platform/posix/shared_memory.h"
#include "platform/posix/system.h"
#include "platform/posix/text.h"
#include "platform/posix/threads.h"
#include "platform/posix/timer_queue.h"
#include "platform/posix/types.h"

// The Windows module that this code is linked into, whose file and resources are the system's own.
#pragma once

#include "platform/platform.h"

// DllMain sets it before anything else runs. Null stands for the process's executable.
inline HMODULE g_moduleHandle = nullptr;

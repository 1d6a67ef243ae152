// Which Windows this is. Windows only.
#pragma once

#include "platform/platform.h"

HRESULT IsServerInstallation(bool* isServer);

// 1 for Windows XP; 4 to 7 for versions 6.1, 6.2, 6.3 and 10; 0 for any other.
int OsVersionClass(const OSVERSIONINFOEXA& version);
// That of the running system.
int GetOsVersionClass();

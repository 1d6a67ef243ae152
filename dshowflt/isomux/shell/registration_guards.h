// Several applications may each install a copy of the module. These keep them from undoing one
// another. Both answer whether to go on, which they do whenever they cannot tell.
#pragma once

#include "platform/platform.h"

// False when the class is registered for another existing file with a higher version.
bool RegisterGuard(HMODULE module, REFCLSID clsid);

// False when the class is registered for another existing file.
bool UnregisterGuard(HMODULE module, REFCLSID clsid);

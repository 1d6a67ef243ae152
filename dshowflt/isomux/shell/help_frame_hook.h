// F1 reaches the property frame, not the page, while the focus is on the frame's tabs or buttons.
// The hook answers it there, and leaves the frame's other messages and its user data to the host.
#pragma once

#include "platform/platform.h"

// Hooks the parent of a page's dialog, until the hook is removed or the frame destroyed. A frame
// that is hooked already keeps the hook it has.
HRESULT InstallHelpFrameHook(HWND page, const char* name, bool transform);
// Whichever page installed it.
void RemoveHelpFrameHook(HWND page);

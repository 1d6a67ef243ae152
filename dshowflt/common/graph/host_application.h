// Windows only: dealings with the application that hosts a graph.
#pragma once

#include "platform/platform.h"

// Asks the site of an object for a service, or the object itself when its site provides none.
HRESULT QueryServiceFromSite(IUnknown* object, REFGUID service, REFIID riid, void** result);

inline constexpr UINT kAppMessage = WM_USER + 1000;

// Dispatches every kAppMessage in the thread's queue, and leaves all other messages there.
void PumpAppMessages();

// Type libraries in the registry, where scripting tools and marshalling look for them.
#pragma once

#include "platform/platform.h"

// A failure is traced, and shown in a message box when the caller asks for that.
HRESULT Q_RegisterTypeLibrary(const WCHAR* path, bool showMessages);

// The library that a module carries as its resource.
HRESULT RegisterModuleTypeLibrary(HMODULE module, bool showMessages);
HRESULT UnregisterModuleTypeLibrary(HMODULE module);

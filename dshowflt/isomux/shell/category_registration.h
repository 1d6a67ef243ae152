// Further ways in which VORN filters make themselves known: device categories and ProgIDs.
// COM must be initialised.
#pragma once

#include "baseclasses/class_factory.h"

// The flags that choose among a pair of categories.
inline constexpr DWORD kAudioCategory = 1;
inline constexpr DWORD kVideoCategory = 2;

// Creates the category and lists the class in it, without pins and with MERIT_DO_NOT_USE.
HRESULT RegisterInCategory(IFilterMapper2* mapper, REFCLSID category, const WCHAR* description,
                           const CFactoryTemplate& served);

// For the module's filter. Without flags they do nothing.
HRESULT RegisterInCaptureCategories(DWORD flags);
HRESULT RegisterInProcessorCategories(DWORD flags);
// These two also delete the current user's settings, and never fail.
HRESULT UnregisterFromCaptureCategories(DWORD flags);
HRESULT UnregisterFromProcessorCategories(DWORD flags);

HRESULT RegisterVideoCompressor(const AMOVIESETUP_FILTER& filter);
HRESULT UnregisterVideoCompressor(const AMOVIESETUP_FILTER& filter);

// Answers a Win32 error code.
LSTATUS RegisterProgId(const char* progId, REFCLSID clsid);
HRESULT DeleteClassesRootKey(const char* path);

// The guard of a registration that needs none.
inline bool AlwaysTrue() { return true; }

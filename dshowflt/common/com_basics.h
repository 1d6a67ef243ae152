// Small questions to COM and its objects.
#pragma once

#include "platform/platform.h"

inline bool IsEqualGuid(const GUID& a, const GUID& b) { return a == b; }

inline HRESULT InitComMultithreaded() { return CoInitializeEx(nullptr, COINIT_MULTITHREADED); }

// For diagnosis: an object need not count truthfully.
inline ULONG GetRefCount(IUnknown* object) {
  object->AddRef();
  return object->Release();
}

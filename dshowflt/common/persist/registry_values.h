// Single registry values. Each call opens its key, creating it if need be (the readers too), and
// closes it again. A value of another type counts as missing, and whatever the registry refuses is
// E_FAIL.
#pragma once

#include "common/buffer.h"
#include "common/com_ptr.h"

HRESULT RegReadString(HKEY root, const char* path, const char* name, Bstr* text);
// The value must be just as long as `bytes`.
HRESULT RegReadBinaryExact(HKEY root, const char* path, const char* name, MutableByteView bytes);
HRESULT RegReadBinaryAlloc(HKEY root, const char* path, const char* name, CBuffer* bytes);

// A null text stores the empty one.
HRESULT RegWriteString(HKEY root, const char* path, const char* name, const WCHAR* text);
HRESULT RegWriteBinary(HKEY root, const char* path, const char* name, ByteView bytes);

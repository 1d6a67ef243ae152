// CLSID_MemoryAllocator: a fixed pool of sample buffers, which exist while it is committed.
#pragma once

#include "platform/platform.h"

HRESULT CreateMemoryAllocator(REFIID riid, void** object);

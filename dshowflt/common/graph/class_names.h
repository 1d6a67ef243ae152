// The names under which COM classes are registered. Outputs are cut to fit and always terminated.
#pragma once

#include <span>

#include "platform/platform.h"

// `clsid` is in registry form.
bool ReadClsidRegistryName(const WCHAR* clsid, std::span<WCHAR> out);
// Null when there is none. See TextRing for how long the text lasts.
const WCHAR* ClsidRegistryName(const WCHAR* clsid);

bool GetClsidFriendlyName(const CLSID& clsid, std::span<char> out);

// Converts to the thread's ANSI code page; false, with nothing written, when memory runs out.
bool CopyAsAnsi(WideStringView text, std::span<char> out);

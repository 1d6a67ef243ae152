// Numbers in the registry, and the removal of what an installation has left there. Windows only.
#pragma once

#include "platform/platform.h"

// These answer `fallback` unless the value has exactly the size of the number.
DWORD RegQueryDword(HKEY key, const char* name, DWORD fallback);
double RegQueryDouble(HKEY key, const char* name, double fallback);
double RegReadDouble(HKEY root, const char* path, const char* name, double fallback);

// These create the key when it is missing, and answer whether the value was written.
bool RegWriteDouble(HKEY root, const char* path, const char* name, double number);
bool RegSetStringW(HKEY root, const WCHAR* path, const WCHAR* name, const WCHAR* text);

// Reads a number of `key` that has been renamed. Where it can write to root\path, the same key, it
// leaves the number under the new name alone.
DWORD ReadDwordMigrating(HKEY key, const char* oldName, const char* newName, HKEY root,
                         const char* path, DWORD fallback);

// Deletes "Version" and "VersionNumber" from a key of the current user.
HRESULT RemoveVersionValues(const char* path);

// Deletes the machine's tree and the current user's, and answers how the second went.
HRESULT DeleteKeyEverywhere(const char* path);
HRESULT DeleteClassesKeyW(const WCHAR* path);

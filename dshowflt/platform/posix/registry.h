// The registry, kept for each user in the file of registry_file.h. Every call reads the file anew,
// so threads and processes see each other's changes. Access rights are accepted and have no effect.
#pragma once

#include "platform/posix/types.h"

struct OpenRegistryKey;
using HKEY = OpenRegistryKey*;
using REGSAM = DWORD;
using LSTATUS = LONG;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(1))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(2))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(3))

inline constexpr REGSAM KEY_QUERY_VALUE = 0x00001;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;

LSTATUS RegOpenKeyExA(HKEY parent, const char* path, DWORD options, REGSAM access, HKEY* key);
LSTATUS RegCreateKeyExA(HKEY parent, const char* path, DWORD reserved, char* keyClass,
                        DWORD options, REGSAM access, void* security, HKEY* key,
                        DWORD* disposition);
LSTATUS RegCloseKey(HKEY key);
LSTATUS RegEnumKeyExA(HKEY key, DWORD index, char* name, DWORD* length, DWORD* reserved,
                      char* keyClass, DWORD* classLength, FILETIME* lastWrite);
LSTATUS RegDeleteKeyW(HKEY parent, const WCHAR* path);

LSTATUS RegQueryValueExA(HKEY key, const char* name, DWORD* reserved, DWORD* type, BYTE* data,
                         DWORD* size);
LSTATUS RegSetValueExA(HKEY key, const char* name, DWORD reserved, DWORD type, const BYTE* data,
                       DWORD size);

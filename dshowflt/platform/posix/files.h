// Files. Share modes and attributes are accepted and have no effect.
#pragma once

#include "platform/posix/types.h"

// Declares the Win32 file calls that are served on top of POSIX. CreateFileA or CreateFileW gives
// a handle for the reading, writing, seeking and sizing calls. Reads and writes start at the
// position kept by the open file, which they advance and SetFilePointerEx moves.
inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;
inline constexpr DWORD FILE_SHARE_READ = 1;

// The dispositions index a table in OpenFlags, so their values must stay 1 to 4.
inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;

inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr DWORD FILE_ATTRIBUTE_TEMPORARY = 0x100;
inline constexpr DWORD FILE_FLAG_DELETE_ON_CLOSE = 0x04000000;
// Has every bit set, that of FILE_ATTRIBUTE_DIRECTORY included, so compare with it before testing
// single bits.
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

// These three equal SEEK_SET, SEEK_CUR and SEEK_END, because SetFilePointerEx passes the origin on
// unchanged.
inline constexpr DWORD FILE_BEGIN = 0;
inline constexpr DWORD FILE_CURRENT = 1;
inline constexpr DWORD FILE_END = 2;

inline constexpr DWORD STD_OUTPUT_HANDLE = -11;

HANDLE CreateFileA(const char* path, DWORD access, DWORD share, void* security, DWORD disposition,
                   DWORD flags, HANDLE model);
HANDLE CreateFileW(const WCHAR* path, DWORD access, DWORD share, void* security, DWORD disposition,
                   DWORD flags, HANDLE model);
// Only the standard output, whose handle must not be closed.
HANDLE GetStdHandle(DWORD which);
BOOL ReadFile(HANDLE file, void* bytes, DWORD count, DWORD* read, void* overlapped);
BOOL WriteFile(HANDLE file, const void* bytes, DWORD count, DWORD* written, void* overlapped);
BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER move, LARGE_INTEGER* position, DWORD origin);
BOOL SetEndOfFile(HANDLE file);
BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* size);

BOOL DeleteFileA(const char* path);
BOOL CreateDirectoryA(const char* path, void* security);
BOOL CreateDirectoryW(const WCHAR* path, void* security);
DWORD GetFileAttributesA(const char* path);
DWORD GetFileAttributesW(const WCHAR* path);

// The temporary directory is $TMPDIR, or /tmp.
DWORD GetTempPathA(DWORD capacity, char* path);
UINT GetTempFileNameA(const char* directory, const char* prefix, UINT unique, char* path);

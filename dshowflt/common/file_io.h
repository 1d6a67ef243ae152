// Whole transfers to and from files and streams: each moves every byte or answers a failure.
#pragma once

#include "common/bytes.h"
#include "platform/platform.h"

HRESULT SeekFile(HANDLE file, uint64_t position);
HRESULT ReadFileExactly(HANDLE file, MutableByteView bytes);
HRESULT ReadFileAt(HANDLE file, uint64_t position, MutableByteView bytes);
HRESULT WriteFileExactly(HANDLE file, ByteView bytes);

HRESULT SeekStream(IStream* stream, uint64_t position);
HRESULT ReadStreamExactly(IStream* stream, MutableByteView bytes);
HRESULT WriteStreamExactly(IStream* stream, ByteView bytes);

// A directory counts.
inline bool FileExistsA(const char* path) {
  return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}
inline bool FileExistsW(const WCHAR* path) {
  return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

// Fails when the file exists already.
HRESULT WriteNewFile(const char* path, ByteView bytes);

// Creates an empty file with a name of its own in the temporary directory.
HRESULT MakeTempFileName(const char* prefix, char (&path)[MAX_PATH]);

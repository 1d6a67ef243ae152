/*
 * Moves whole blocks between memory and files or COM streams, and reports failures as HRESULTs.
 * The file functions repeat partial transfers until the view is empty, whereas the stream
 * functions make one call and compare the count. Both use the current position, which ReadFileAt
 * sets first.
 */
#include "common/file_io.h"

#include "common/result.h"
#include "common/unique_handle.h"

HRESULT SeekFile(HANDLE file, uint64_t position) {
  LARGE_INTEGER target;
  target.QuadPart = static_cast<LONGLONG>(position);
  return SetFilePointerEx(file, target, nullptr, FILE_BEGIN) ? S_OK : FailureFromLastError();
}

HRESULT ReadFileExactly(HANDLE file, MutableByteView bytes) {
  while (!bytes.empty()) {
    DWORD read = 0;
    if (!ReadFile(file, bytes.data(), bytes.size(), &read, nullptr)) return FailureFromLastError();
    // Success with no bytes is how ReadFile reports the end of a file, so the rest can never
    // arrive. The bytes read before that stay in the buffer.
    if (read == 0) return kShortRead;
    bytes = bytes.subspan(read);
  }
  return S_OK;
}

HRESULT ReadFileAt(HANDLE file, uint64_t position, MutableByteView bytes) {
  // The seek moves the handle's shared position, so callers on the same handle must not overlap.
  RETURN_IF_FAILED(SeekFile(file, position));
  return ReadFileExactly(file, bytes);
}

HRESULT WriteFileExactly(HANDLE file, ByteView bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), bytes.size(), &written, nullptr)) {
      return FailureFromLastError();
    }
    // Without this check a write that makes no progress would repeat forever.
    if (written == 0) return kShortWrite;
    bytes = bytes.subspan(written);
  }
  return S_OK;
}

HRESULT SeekStream(IStream* stream, uint64_t position) {
  LARGE_INTEGER target;
  target.QuadPart = static_cast<LONGLONG>(position);
  // Some streams cannot do without a place for the new position.
  ULARGE_INTEGER reached;
  return stream->Seek(target, STREAM_SEEK_SET, &reached);
}

HRESULT ReadStreamExactly(IStream* stream, MutableByteView bytes) {
  if (bytes.empty()) return S_OK;
  ULONG read = 0;
  RETURN_IF_FAILED(stream->Read(bytes.data(), bytes.size(), &read));
  // A stream may answer S_FALSE, which is a success, after reading too little, so the count
  // decides.
  return read == bytes.size() ? S_OK : kShortRead;
}

HRESULT WriteStreamExactly(IStream* stream, ByteView bytes) {
  if (bytes.empty()) return S_OK;
  ULONG written = 0;
  RETURN_IF_FAILED(stream->Write(bytes.data(), bytes.size(), &written));
  return written == bytes.size() ? S_OK : kShortWrite;
}

HRESULT WriteNewFile(const char* path, ByteView bytes) {
  // CREATE_NEW keeps an existing file untouched. If the write fails later, the new file stays
  // behind with what was written.
  const UniqueHandle file(CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  return file ? WriteFileExactly(file.Get(), bytes) : FailureFromLastError();
}

HRESULT MakeTempFileName(const char* prefix, char (&path)[MAX_PATH]) {
  char directory[MAX_PATH];
  const DWORD length = GetTempPathA(MAX_PATH, directory);
  if (length == 0) return FailureFromLastError();
  // When the buffer is too small, GetTempPathA answers the size it needs and not an error.
  if (length >= MAX_PATH) return HRESULT_FROM_WIN32(ERROR_BUFFER_OVERFLOW);
  // The zero makes Windows choose a unique number and create the file, which the caller has to
  // delete.
  return GetTempFileNameA(directory, prefix, 0, path) ? S_OK : FailureFromLastError();
}

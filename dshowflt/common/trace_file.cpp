#include "common/trace_file.h"

#include "common/file_io.h"
#include "common/result.h"

namespace {

constexpr uint8_t kByteOrderMark[] = {0xEF, 0xBB, 0xBF};
constexpr DWORD kBusyTimeoutMs = 1000;

}  // namespace

TraceFile::TraceFile(WideStringView path) { path.copy(m_path, MAX_PATH - 1); }

HRESULT TraceFile::WriteToFile(ByteView bytes) {
  const UniqueHandle file = Open();
  LARGE_INTEGER end{};
  if (!file || !SetFilePointerEx(file.Get(), {}, &end, FILE_END)) return FailureFromLastError();
  if (end.QuadPart == 0) RETURN_IF_FAILED(WriteFileExactly(file.Get(), kByteOrderMark));
  return WriteFileExactly(file.Get(), bytes);
}

UniqueHandle TraceFile::Open() {
  const DWORD start = GetTickCount();
  while (true) {
    UniqueHandle file(CreateFileW(m_path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file) return file;
    const DWORD error = GetLastError();
    const bool isBusy = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
    if (isBusy && GetTickCount() - start < kBusyTimeoutMs) {
      Sleep(1);
    } else if (error != ERROR_ACCESS_DENIED || !m_mayMove || !MoveIntoDirectory()) {
      return {};
    }
  }
}

bool TraceFile::MoveIntoDirectory() {
  const WideStringView path(m_path);
  const WideStringView name = path.substr(path.find_last_of(OLESTR("\\/:")) + 1);
  if (path.size() + 1 + name.size() >= MAX_PATH) return false;

  const DWORD attributes = GetFileAttributesW(m_path);
  const bool isDirectory = attributes == INVALID_FILE_ATTRIBUTES
                               ? CreateDirectoryW(m_path, nullptr)
                               : attributes & FILE_ATTRIBUTE_DIRECTORY;
  if (!isDirectory) return false;

  m_path[path.size()] = '/';  // which every platform understands
  name.copy(m_path + path.size() + 1, name.size());
  m_mayMove = false;
  return true;
}

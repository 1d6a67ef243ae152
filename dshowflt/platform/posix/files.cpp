/*
 * Carries out the Win32 file calls with POSIX ones. CreateFileA wraps a descriptor in a File and
 * returns it as a handle, from which the calls on open files get it back through DescriptorOf.
 * System calls pass their result to Check, which turns errno into the last error, so nothing that
 * may change errno belongs between the two. The calls with wide paths convert the path and go on
 * to their narrow twins.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/format_text.h"
#include "platform/platform.h"

namespace {

struct File : KernelObject {
  ~File() override {
    if (descriptor >= 0) close(descriptor);
    if (pathToDelete[0]) unlink(pathToDelete);
  }

  // Stays -1 when the file could not be opened, so that the destructor closes nothing.
  int descriptor = -1;
  char pathToDelete[MAX_PATH] = {};
};

int DescriptorOf(HANDLE file) {
  // Both invalid values become -1, so the system call fails with EBADF and the caller sees
  // ERROR_INVALID_HANDLE.
  if (!file || file == INVALID_HANDLE_VALUE) return -1;
  // The handle was made from a KernelObject pointer, so it must go back to that type before the
  // step to File.
  return static_cast<File*>(static_cast<KernelObject*>(file))->descriptor;
}

constexpr struct {
  int number;
  DWORD error;
} kErrors[] = {
    {ENOENT, ERROR_FILE_NOT_FOUND},    {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {EACCES, ERROR_ACCESS_DENIED},     {EPERM, ERROR_ACCESS_DENIED},
    {EISDIR, ERROR_ACCESS_DENIED},     {EROFS, ERROR_ACCESS_DENIED},
    {EBADF, ERROR_INVALID_HANDLE},     {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENOMEM, ERROR_NOT_ENOUGH_MEMORY}, {EEXIST, ERROR_FILE_EXISTS},
    {EINVAL, ERROR_INVALID_PARAMETER}, {EPIPE, ERROR_BROKEN_PIPE},
    {ENOSPC, ERROR_DISK_FULL},         {EDQUOT, ERROR_DISK_FULL},
    {EFBIG, ERROR_DISK_FULL},          {ESPIPE, ERROR_SEEK_ON_DEVICE},
};

// Whether a system call succeeded; when it did not, errno becomes the last error.
BOOL Check(int64_t result) {
  if (result >= 0) return TRUE;
  SetLastError(ERROR_GEN_FAILURE);
  for (const auto& entry : kErrors) {
    if (entry.number == errno) SetLastError(entry.error);
  }
  return FALSE;
}

int OpenFlags(DWORD access, DWORD disposition) {
  // Indexed by disposition: CREATE_NEW is 1, CREATE_ALWAYS 2, OPEN_EXISTING 3 and OPEN_ALWAYS 4.
  // CreateFileA rejects larger values first, which keeps the index in range.
  constexpr int kCreation[] = {0, O_CREAT | O_EXCL, O_CREAT | O_TRUNC, 0, O_CREAT};
  const int mode = !(access & GENERIC_WRITE) ? O_RDONLY : access & GENERIC_READ ? O_RDWR : O_WRONLY;
  return mode | kCreation[disposition] | O_CLOEXEC;
}

bool ToNarrowPath(const WCHAR* path, char (&narrow)[PATH_MAX]) {
  return WideCharToMultiByte(CP_ACP, 0, path, -1, narrow, PATH_MAX, nullptr, nullptr) > 0;
}

}  // namespace

HANDLE CreateFileA(const char* path, DWORD access, DWORD /*share*/, void* /*security*/,
                   DWORD disposition, DWORD flags, HANDLE /*model*/) {
  std::unique_ptr<File> file(new (std::nothrow) File);
  if (!file) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return INVALID_HANDLE_VALUE;
  }
  const bool deleteOnClose = flags & FILE_FLAG_DELETE_ON_CLOSE;
  // The path must fit pathToDelete with its terminator; a shortened one could name another file,
  // which would then be deleted.
  if (disposition > OPEN_ALWAYS || (deleteOnClose && std::strlen(path) >= MAX_PATH)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  file->descriptor = open(path, OpenFlags(access, disposition), 0666);
  if (!Check(file->descriptor)) return INVALID_HANDLE_VALUE;
  // Set only once the open has succeeded, so a failed CREATE_NEW does not delete the file that was
  // already there.
  if (deleteOnClose) FormatText(file->pathToDelete, "%s", path);
  return static_cast<KernelObject*>(file.release());
}

HANDLE CreateFileW(const WCHAR* path, DWORD access, DWORD share, void* security, DWORD disposition,
                   DWORD flags, HANDLE model) {
  char narrow[PATH_MAX];
  if (!ToNarrowPath(path, narrow)) return INVALID_HANDLE_VALUE;
  return CreateFileA(narrow, access, share, security, disposition, flags, model);
}

HANDLE GetStdHandle(DWORD which) {
  // The descriptor stays open for the C runtime, which flushes its own buffer last.
  static struct StandardOutput : File {
    StandardOutput() { descriptor = STDOUT_FILENO; }
    // Runs before ~File, which then finds a negative descriptor and closes nothing.
    ~StandardOutput() override { descriptor = -1; }
  } output;
  return which == STD_OUTPUT_HANDLE ? static_cast<KernelObject*>(&output) : INVALID_HANDLE_VALUE;
}

BOOL ReadFile(HANDLE file, void* bytes, DWORD count, DWORD* read, void* /*overlapped*/) {
  // The call is repeated when a signal interrupts it. At the end of the file it moves 0 bytes,
  // which returns TRUE with *read at 0.
  const ssize_t moved = TEMP_FAILURE_RETRY(::read(DescriptorOf(file), bytes, count));
  *read = moved < 0 ? 0 : moved;
  return Check(moved);
}

BOOL WriteFile(HANDLE file, const void* bytes, DWORD count, DWORD* written, void* /*overlapped*/) {
  // May write fewer bytes than count and still return TRUE, so the caller has to compare *written.
  const ssize_t moved = TEMP_FAILURE_RETRY(write(DescriptorOf(file), bytes, count));
  *written = moved < 0 ? 0 : moved;
  return Check(moved);
}

BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER move, LARGE_INTEGER* position, DWORD origin) {
  static_assert(FILE_BEGIN == SEEK_SET && FILE_CURRENT == SEEK_CUR && FILE_END == SEEK_END);
  const off_t reached = lseek(DescriptorOf(file), move.QuadPart, static_cast<int>(origin));
  if (position && reached >= 0) position->QuadPart = reached;
  return Check(reached);
}

BOOL SetEndOfFile(HANDLE file) {
  const off_t position = lseek(DescriptorOf(file), 0, SEEK_CUR);
  return Check(position) && Check(ftruncate(DescriptorOf(file), position));
}

BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* size) {
  struct stat status {};
  if (!Check(fstat(DescriptorOf(file), &status))) return FALSE;
  size->QuadPart = status.st_size;
  return TRUE;
}

BOOL DeleteFileA(const char* path) { return Check(unlink(path)); }

BOOL CreateDirectoryA(const char* path, void* /*security*/) {
  if (Check(mkdir(path, 0777))) return TRUE;
  // Check has set ERROR_FILE_EXISTS for EEXIST, but for a directory the answer is
  // ERROR_ALREADY_EXISTS.
  if (errno == EEXIST) SetLastError(ERROR_ALREADY_EXISTS);
  return FALSE;
}

BOOL CreateDirectoryW(const WCHAR* path, void* security) {
  char narrow[PATH_MAX];
  return ToNarrowPath(path, narrow) && CreateDirectoryA(narrow, security);
}

DWORD GetFileAttributesA(const char* path) {
  struct stat status {};
  if (!Check(stat(path, &status))) return INVALID_FILE_ATTRIBUTES;
  return S_ISDIR(status.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

DWORD GetFileAttributesW(const WCHAR* path) {
  char narrow[PATH_MAX];
  return ToNarrowPath(path, narrow) ? GetFileAttributesA(narrow) : INVALID_FILE_ATTRIBUTES;
}

DWORD GetTempPathA(DWORD capacity, char* path) {
  const char* directory = std::getenv("TMPDIR");
  const size_t length =
      FormatText({path, capacity}, "%s/", directory && *directory ? directory : "/tmp");
  // With "/tmp/", a capacity of 6 returns 5, the length; a capacity of 5 returns 6, the size
  // needed with the terminator.
  return length < capacity ? length : length + 1;
}

UINT GetTempFileNameA(const char* directory, const char* prefix, UINT /*unique*/, char* path) {
  const char* separator = std::string_view(directory).ends_with('/') ? "" : "/";
  if (FormatText({path, MAX_PATH}, "%s%s%.3sXXXXXX.tmp", directory, separator, prefix) >=
      MAX_PATH) {
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return 0;
  }
  // For the directory "/tmp" and the prefix "sample" the template is "/tmp/samXXXXXX.tmp". The
  // call replaces the six X, keeps the 4 characters of the suffix and creates the file, which
  // stays behind to reserve the name.
  const int descriptor = mkstemps(path, std::strlen(".tmp"));
  if (!Check(descriptor)) return 0;
  close(descriptor);
  return 1;
}

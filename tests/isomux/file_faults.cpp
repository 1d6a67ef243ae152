/*
 * Makes one chosen file call of a test program go wrong. A FileFault arms the globals below, each
 * __wrap_ function asks them whether its own call is the one to spoil, and a call that is not goes
 * on to its __real_ function unchanged. The index runs over all wrapped calls together, or over
 * reads and writes alone for Short, so it shifts as soon as the program makes one call more or
 * less before it.
 */
#include "isomux/file_faults.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <optional>

namespace {

std::optional<FaultKind> g_kind;
size_t g_untilFault;
bool g_struck;

// Asking counts the call. With index 2 the counter is seen as 2, 1 and 0, so the third call
// strikes; g_struck then keeps the wrapped-around counter from being used again.
bool IsDue() {
  if (g_struck) return g_kind == FaultKind::Lasting;
  g_struck = g_untilFault-- == 0;
  return g_struck;
}

bool FailsNow() {
  // IsDue comes last because it counts. Short leaves before it, so that Allowed does the counting
  // and no call is counted twice.
  if (!g_kind || g_kind == FaultKind::Short || !IsDue()) return false;
  errno = ENOSPC;
  return true;
}

size_t Allowed(size_t count) { return g_kind == FaultKind::Short && IsDue() ? count / 2 : count; }

}  // namespace

FileFault::FileFault(size_t index, FaultKind kind) {
  g_kind = kind;
  g_untilFault = index;
  g_struck = false;
}

FileFault::~FileFault() { g_kind.reset(); }

bool FileFault::Struck() const { return g_struck; }

// The linker sends the platform layer's calls through these.
extern "C" {
decltype(open) __real_open;
int __real_mkstemps(char* pattern, int suffixLength);
decltype(read) __real_read;
decltype(write) __real_write;
decltype(lseek) __real_lseek;
decltype(ftruncate) __real_ftruncate;

int __wrap_open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = flags & O_CREAT ? va_arg(arguments, mode_t) : 0;
  va_end(arguments);
  return FailsNow() ? -1 : __real_open(path, flags, mode);
}
int __wrap_mkstemps(char* pattern, int suffixLength) {
  return FailsNow() ? -1 : __real_mkstemps(pattern, suffixLength);
}
ssize_t __wrap_read(int file, void* bytes, size_t count) {
  return FailsNow() ? -1 : __real_read(file, bytes, Allowed(count));
}
ssize_t __wrap_write(int file, const void* bytes, size_t count) {
  return FailsNow() ? -1 : __real_write(file, bytes, Allowed(count));
}
off_t __wrap_lseek(int file, off_t offset, int origin) {
  return FailsNow() ? -1 : __real_lseek(file, offset, origin);
}
int __wrap_ftruncate(int file, off_t size) {
  return FailsNow() ? -1 : __real_ftruncate(file, size);
}
}

/*
 * Opens the place that the result goes to and, for a regular file, puts it there by renaming. The
 * constructor chooses between the standard output, an existing pipe or device, and a new file
 * beside the target. A non-empty m_unfinished marks the last case: Keep renames that file and
 * clears the path, and the destructor removes a file whose path is still set.
 */
#include "remux/output_file.h"

#include "common/result.h"
#include "remux/failure.h"
#include "remux/system.h"

namespace fs = std::filesystem;

OutputFile::OutputFile(const std::string& name)
    : m_name(name == "-" ? "the standard output" : name) {
  if (name == "-") return;
  const std::string action = "cannot write " + m_name;
  m_target = PathOf(name);
  std::error_code ignored;
  const fs::file_status old = fs::status(m_target, ignored);
  if (is_directory(old)) throw Failure(action + ": it is a directory");
  if (exists(old)) {
    // Renaming would replace even a file that is protected against writing.
    Check(Open(m_target, GENERIC_WRITE, OPEN_EXISTING), action);
    // The handle just opened stays in use, and the empty m_unfinished makes Keep do nothing.
    if (!is_regular_file(old)) return;
    // Renaming onto a link would replace the link and not the file it leads to.
    if (fs::is_symlink(m_target, ignored)) m_target = fs::canonical(m_target);
  }
  Check(CreateUnfinished(), action);
  if (exists(old)) fs::permissions(m_unfinished, old.permissions(), ignored);
}

OutputFile::~OutputFile() {
  // Closed first, since Windows may refuse to remove an open file.
  m_file.Reset();
  std::error_code ignored;
  if (!m_unfinished.empty()) fs::remove(m_unfinished, ignored);
}

void OutputFile::Keep() {
  if (m_unfinished.empty()) return;
  m_file.Reset();
  std::error_code error;
  fs::rename(m_unfinished, m_target, error);
  if (error) throw Failure("cannot write " + m_name + ": " + error.message());
  m_unfinished.clear();
}

HRESULT OutputFile::Open(const fs::path& path, DWORD access, DWORD disposition) {
  m_file.Reset();
  m_file = UniqueHandle(CreateFileAt(path, access, disposition));
  return m_file ? S_OK : FailureFromLastError();
}

// Beside the target, for only there is renaming sure to work.
HRESULT OutputFile::CreateUnfinished() {
  // CREATE_NEW fails on a name that is taken, so two runs cannot share a file: after
  // remux-4711.part comes remux-4712.part. Any other error ends the search.
  for (DWORD number = GetCurrentProcessId();; ++number) {
    fs::path path = m_target.parent_path() / ("remux-" + std::to_string(number) + ".part");
    const HRESULT hr = Open(path, GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
    if (SUCCEEDED(hr)) m_unfinished = std::move(path);
    if (hr != HRESULT_FROM_WIN32(ERROR_FILE_EXISTS)) return hr;
  }
}

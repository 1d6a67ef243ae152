#pragma once

#include <filesystem>
#include <string>

#include "common/unique_handle.h"

// Where the result goes. A file is written under another name and takes its own only when it is
// complete, so a run that fails leaves nothing behind and spoils nothing that was there. The
// standard output ("-"), a pipe or a device is written as it is, front to back.
class OutputFile {
 public:
  // Both throw Failure.
  explicit OutputFile(const std::string& name);
  void Keep();
  ~OutputFile();

  // For messages.
  const std::string& Name() const { return m_name; }
  HANDLE Handle() const { return m_file ? m_file.Get() : GetStdHandle(STD_OUTPUT_HANDLE); }
  bool IsSeekable() const { return !m_unfinished.empty(); }

 private:
  HRESULT Open(const std::filesystem::path& path, DWORD access, DWORD disposition);
  HRESULT CreateUnfinished();

  const std::string m_name;
  std::filesystem::path m_target;
  std::filesystem::path m_unfinished;
  UniqueHandle m_file;
};

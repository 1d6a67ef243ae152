/*
 * Serves the program on Windows, where arguments and console text are UTF-16 and get converted
 * here, so that the rest deals in UTF-8.
 */
#include <cstdio>
#include <vector>

#include "remux/system.h"
#include "remux/utf8.h"

namespace {

std::atomic<bool> interrupted = false;

BOOL WINAPI OnConsoleEvent(DWORD event) {
  // Other events, such as the closing of the console, go on to the next handler, by default the
  // one that ends the process.
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  // Windows calls the handler on a thread of its own, so the flag has to be atomic.
  interrupted = true;
  return TRUE;
}

}  // namespace

const std::atomic<bool>& CatchInterrupt() {
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
  return interrupted;
}

bool IsErrorStreamTerminal() {
  DWORD mode = 0;
  // This fails for a file or a pipe, which is how redirected output is told from a console.
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode);
}

void WriteToErrorStream(const std::string& text) {
  if (!IsErrorStreamTerminal()) {
    std::fputs(text.c_str(), stderr);
    return;
  }
  // A console shows wide text right whatever its code page is.
  const WideString wide = FromUtf8(text);
  DWORD written = 0;
  WriteConsoleW(GetStdHandle(STD_ERROR_HANDLE), wide.data(), static_cast<DWORD>(wide.size()),
                &written, nullptr);
}

HANDLE CreateFileAt(const std::filesystem::path& path, DWORD access, DWORD disposition) {
  return CreateFileW(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

int wmain(int count, WCHAR** wideArguments) {
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(ToUtf8(wideArguments[i]));
  return RunRemux(arguments);
}

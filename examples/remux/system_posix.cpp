#include <malloc.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <vector>

#include "remux/system.h"

namespace {

std::atomic<bool> interrupted = false;

}  // namespace

const std::atomic<bool>& CatchInterrupt() {
  struct sigaction action {};
  action.sa_handler = [](int) { interrupted = true; };
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  return interrupted;
}

bool IsErrorStreamTerminal() { return isatty(STDERR_FILENO); }

void WriteToErrorStream(const std::string& text) { std::fputs(text.c_str(), stderr); }

HANDLE CreateFileAt(const std::filesystem::path& path, DWORD access, DWORD disposition) {
  return CreateFileA(path.c_str(), access, 0, nullptr, disposition, 0, nullptr);
}

int main(int count, char** arguments) {
  // A write that cannot be made is to fail like any other, so that the program can clean up.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  // The multiplexer's queues fill and empty with every group of pictures. Handing that memory back
  // to the system each time would cost more in page faults than all the copying.
  mallopt(M_MMAP_THRESHOLD, 16 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  return RunRemux(std::vector<std::string>(arguments + 1, arguments + count));
}

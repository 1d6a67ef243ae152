#include <stdexcept>

#include "platform/platform.h"
#include "support/host.h"

void RunHostScript(const std::string& path) {
  // Wine starts Linux programs but cannot wait for them, so the shell leaves a file when it is
  // done.
  const std::string done = path + ".done";
  std::string command = "/bin/sh -c \"/bin/sh " + path + "; : >" + done + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA("Z:\\bin\\sh", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    throw std::runtime_error("cannot run " + path);
  }
  while (GetFileAttributesA(done.c_str()) == INVALID_FILE_ATTRIBUTES) Sleep(2);
}

void RedirectUserDirectories(const std::string& temporary, const std::string& /*settings*/) {
  SetEnvironmentVariableA("TMP", ("Z:" + temporary).c_str());
}

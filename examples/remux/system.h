// What the program needs of the operating system. Each has its own file, which also holds the entry
// point.
#pragma once

#include <atomic>
#include <filesystem>
#include <span>
#include <string>

#include "platform/platform.h"

// The program proper. The arguments are UTF-8 and lack the program's name.
int RunRemux(std::span<const std::string> arguments);

// From now on Ctrl-C sets the flag that this answers, instead of ending the process.
const std::atomic<bool>& CatchInterrupt();

bool IsErrorStreamTerminal();
void WriteToErrorStream(const std::string& text);

// As CreateFile.
HANDLE CreateFileAt(const std::filesystem::path& path, DWORD access, DWORD disposition);

inline std::filesystem::path PathOf(const std::string& utf8) {
  return std::u8string(utf8.begin(), utf8.end());
}

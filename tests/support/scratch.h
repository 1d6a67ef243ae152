// Files of a test program. Paths are Linux paths, which Wine understands too, so they can be handed
// both to the code under test and to the media programs.
#pragma once

#include <string>
#include <vector>

#include "support/test_bytes.h"

// The directory that holds them all, from the start of the program to its end.
class ScratchRoot {
 public:
  ScratchRoot();
  ~ScratchRoot();
};

// A path that no other call answers and that ends in `name`.
std::string ScratchPath(const std::string& name);

// The names of the files in the process's temporary directory, which only the system writes to.
std::vector<std::string> TemporaryFiles();

// Both throw when they cannot.
Bytes LoadFile(const std::string& path);
void SaveFile(const std::string& path, ByteView bytes);

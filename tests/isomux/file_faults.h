// Files that fail on purpose: creating, reading, writing, seeking and resizing them.
#pragma once

#include <cstddef>

enum class FaultKind {
  Once,     // that operation fails
  Lasting,  // and so do all after it
  Short,    // only reads and writes count, and that one moves half its bytes
};

// While it lives, file operation number `index` (from 0) goes wrong. For programs of one thread.
class FileFault {
 public:
  FileFault(size_t index, FaultKind kind);
  ~FileFault();

  // Whether that operation has been reached.
  bool Struck() const;
};

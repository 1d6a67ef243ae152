#pragma once

#include "common/bytes.h"
#include "common/unique_handle.h"

// The trace file: UTF-8 behind a byte-order mark. It is open only during a write, so that it can be
// read, moved or deleted at any time.
//
// Where a file of that name is denied, as in the root of the system drive, a directory often is
// not: the file then goes into a directory of its own name.
class TraceFile {
 public:
  explicit TraceFile(WideStringView path);

  HRESULT WriteToFile(ByteView bytes);

 private:
  UniqueHandle Open();
  bool MoveIntoDirectory();

  WCHAR m_path[MAX_PATH] = {};
  bool m_mayMove = true;
};

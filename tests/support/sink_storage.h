// Where a test sink keeps its file.
#pragma once

#include <memory>
#include <string>

#include "common/bytes.h"
#include "platform/platform.h"

class SinkStorage {
 public:
  virtual ~SinkStorage() = default;

  virtual uint64_t Size() const = 0;
  virtual HRESULT Resize(uint64_t size) = 0;
  // The bytes must lie within the file.
  virtual HRESULT Read(uint64_t position, MutableByteView bytes) = 0;
  // Grows the file as needed.
  virtual HRESULT Write(uint64_t position, ByteView bytes) = 0;
};

// In memory for an empty path; otherwise a new file there, which is deleted with the object.
std::unique_ptr<SinkStorage> MakeSinkStorage(const std::string& path);

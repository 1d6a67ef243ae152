#pragma once

#include "common/bytes.h"
#include "common/unique_handle.h"

class CBoxStream;
class DiskOrMemoryBlock;

// Holds the media data until the headers that go in front of it are known, for a downstream object
// that takes bytes only in order. The file is deleted with the object.
class CTempDataFile {
 public:
  CTempDataFile() = default;
  ~CTempDataFile() { DeleteTempDataFile(); }

  // Replaces the file that is there.
  HRESULT CreateTempDataFile();
  void DeleteTempDataFile();

  // Both append. Bytes that fail to arrive still take up their room, so that what follows them lies
  // where the sample tables say.
  HRESULT WriteToTempFile(ByteView bytes);
  HRESULT WriteNodeToTempFile(const DiskOrMemoryBlock& block, uint32_t size);

  // Writes the whole file to the sink, in pieces the size of `buffer`, and answers the first
  // failure. A piece that cannot be read goes as zeros, so that those behind it keep their places,
  // and the copy goes on past a piece that the sink fails to take.
  HRESULT CopyTempDataFile(CBoxStream* sink, MutableByteView buffer);

 private:
  HRESULT Advance(uint64_t count, HRESULT outcome);

  UniqueHandle m_file;
  char m_path[MAX_PATH] = {};
  uint64_t m_size = 0;
};

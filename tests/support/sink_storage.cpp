/*
 * Implements the file behind a test sink twice: as a vector of bytes, and as a file on disk that
 * goes when its handle is closed. An empty path selects the vector. In both, a write past the end
 * extends the file, and an empty write changes nothing, not even the size.
 */
#include "support/sink_storage.h"

#include <algorithm>

#include "common/file_io.h"
#include "common/result.h"
#include "common/unique_handle.h"
#include "support/test_bytes.h"

namespace {

class MemoryStorage final : public SinkStorage {
 public:
  uint64_t Size() const override { return m_bytes.size(); }

  HRESULT Resize(uint64_t size) override {
    if (size > kLargestFile) return STG_E_MEDIUMFULL;
    m_bytes.resize(size);
    return S_OK;
  }

  HRESULT Read(uint64_t position, MutableByteView bytes) override {
    std::copy_n(m_bytes.data() + position, bytes.size(), bytes.data());
    return S_OK;
  }

  HRESULT Write(uint64_t position, ByteView bytes) override {
    // At the end of the file, &m_bytes[position] would index past the last element.
    if (bytes.empty()) return S_OK;
    // The larger size wins, so a write inside the file cuts nothing off: in a file of 10 bytes, 4
    // bytes at 2 leave 10, and 4 bytes at 8 make 12.
    RETURN_IF_FAILED(Resize(std::max(Size(), position + bytes.size())));
    std::copy_n(bytes.data(), bytes.size(), &m_bytes[position]);
    return S_OK;
  }

 private:
  // A wild position is to fail the test, not the machine.
  static constexpr uint64_t kLargestFile = 1 << 30;

  Bytes m_bytes;
};

class DiskStorage final : public SinkStorage {
 public:
  // CREATE_NEW refuses a path that exists, so the file starts empty, as m_size says.
  explicit DiskStorage(const std::string& path)
      : m_file(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                           CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr)) {
    if (!m_file) throw std::runtime_error("cannot create " + path);
  }

  uint64_t Size() const override { return m_size; }

  HRESULT Resize(uint64_t size) override {
    RETURN_IF_FAILED(SeekFile(m_file.Get(), size));
    if (!SetEndOfFile(m_file.Get())) return FailureFromLastError();
    m_size = size;
    return S_OK;
  }

  HRESULT Read(uint64_t position, MutableByteView bytes) override {
    RETURN_IF_FAILED(SeekFile(m_file.Get(), position));
    return ReadFileExactly(m_file.Get(), bytes);
  }

  HRESULT Write(uint64_t position, ByteView bytes) override {
    if (bytes.empty()) return S_OK;
    RETURN_IF_FAILED(SeekFile(m_file.Get(), position));
    RETURN_IF_FAILED(WriteFileExactly(m_file.Get(), bytes));
    // Follows the write, so a failed one leaves the recorded size alone.
    m_size = std::max(m_size, position + bytes.size());
    return S_OK;
  }

 private:
  const UniqueHandle m_file;
  uint64_t m_size = 0;
};

}  // namespace

std::unique_ptr<SinkStorage> MakeSinkStorage(const std::string& path) {
  if (path.empty()) return std::make_unique<MemoryStorage>();
  return std::make_unique<DiskStorage>(path);
}

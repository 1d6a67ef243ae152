#include <algorithm>
#include <new>
#include <vector>

#include "platform/posix/com_object.h"

namespace {

class MemoryStream final : public ComObject<IStream> {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    return ComObject::QueryInterface(riid == IID_ISequentialStream ? IID_IStream : riid, object);
  }

  STDMETHODIMP Read(void* bytes, ULONG count, ULONG* read) override {
    const uint64_t start = std::min<uint64_t>(m_position, m_bytes.size());
    count = std::min<uint64_t>(count, m_bytes.size() - start);
    std::copy_n(m_bytes.data() + start, count, static_cast<uint8_t*>(bytes));
    m_position += count;
    if (read) *read = count;
    return S_OK;
  }

  STDMETHODIMP Write(const void* bytes, ULONG count, ULONG* written) override {
    if (written) *written = 0;
    if (count == 0) return S_OK;
    const HRESULT hr = SetSize({std::max<uint64_t>(m_bytes.size(), m_position + count)});
    if (FAILED(hr)) return hr;
    std::copy_n(static_cast<const uint8_t*>(bytes), count, m_bytes.data() + m_position);
    m_position += count;
    if (written) *written = count;
    return S_OK;
  }

  STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override {
    if (origin > STREAM_SEEK_END) return STG_E_INVALIDFUNCTION;
    const uint64_t origins[] = {0, m_position, m_bytes.size()};
    const uint64_t target = origins[origin] + move.QuadPart;
    if (target > kLargestSize) return STG_E_INVALIDFUNCTION;
    m_position = target;
    if (position) position->QuadPart = target;
    return S_OK;
  }

  STDMETHODIMP SetSize(ULARGE_INTEGER size) override {
    if (size.QuadPart > kLargestSize) return E_OUTOFMEMORY;
    try {
      m_bytes.resize(size.QuadPart);
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    return S_OK;
  }

  STDMETHODIMP Commit(DWORD) override { return S_OK; }
  STDMETHODIMP Revert() override { return S_OK; }
  STDMETHODIMP CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP Clone(IStream**) override { return E_NOTIMPL; }

 private:
  static constexpr uint64_t kLargestSize = UINT32_MAX;

  std::vector<uint8_t> m_bytes;
  uint64_t m_position = 0;
};

}  // namespace

HRESULT CreateStreamOnHGlobal(std::nullptr_t /*block*/, BOOL /*deleteOnRelease*/,
                              IStream** stream) {
  *stream = new (std::nothrow) MemoryStream;
  return *stream ? S_OK : E_OUTOFMEMORY;
}

#include "platform/posix/memory_allocator.h"

#include <bit>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/posix/media_sample.h"

namespace {

class MemoryAllocator final : public ComObject<IMemAllocator> {
 public:
  HRESULT SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) override {
    if (!request || !actual) return E_POINTER;
    if (request->cbAlign <= 0 || !std::has_single_bit<ULONG>(request->cbAlign)) {
      return VFW_E_BADALIGN;
    }
    if (request->cBuffers < 0 || request->cbBuffer < 0 || request->cbPrefix < 0) {
      return E_INVALIDARG;
    }
    const std::lock_guard lock(m_lock);
    if (m_committed) return VFW_E_ALREADY_COMMITTED;
    if (m_lent > 0) return VFW_E_BUFFERS_OUTSTANDING;
    *actual = m_properties = *request;
    return S_OK;
  }

  HRESULT GetProperties(ALLOCATOR_PROPERTIES* properties) override {
    if (!properties) return E_POINTER;
    const std::lock_guard lock(m_lock);
    *properties = m_properties;
    return S_OK;
  }

  HRESULT Commit() override {
    const std::lock_guard lock(m_lock);
    if (m_properties.cBuffers == 0 || m_properties.cbBuffer == 0) return VFW_E_SIZENOTSET;
    try {
      // With room for all, handing a buffer back needs no memory.
      m_free.reserve(m_properties.cBuffers);
      while (std::ssize(m_free) + m_lent < m_properties.cBuffers) {
        m_free.push_back(std::make_unique<MediaSample>(*this, m_properties));
      }
    } catch (const std::bad_alloc&) {
      m_free.clear();
      return E_OUTOFMEMORY;
    }
    m_committed = true;
    return S_OK;
  }

  HRESULT Decommit() override {
    const std::lock_guard lock(m_lock);
    m_committed = false;
    m_free.clear();
    m_changed.notify_all();
    return S_OK;
  }

  HRESULT GetBuffer(IMediaSample** sample, REFERENCE_TIME* /*start*/, REFERENCE_TIME* /*stop*/,
                    DWORD /*flags*/) override {
    if (!sample) return E_POINTER;
    *sample = nullptr;
    std::unique_lock lock(m_lock);
    m_changed.wait(lock, [this] { return !m_committed || !m_free.empty(); });
    if (!m_committed) return VFW_E_NOT_COMMITTED;
    *sample = m_free.back().release();
    m_free.pop_back();
    ++m_lent;
    AddRef();  // a lent buffer keeps its allocator alive
    return S_OK;
  }

  HRESULT ReleaseBuffer(IMediaSample* sample) override {
    if (!sample) return E_POINTER;
    const Reference<IMemAllocator> heldBySample(this);
    std::unique_ptr<MediaSample> returned(static_cast<MediaSample*>(sample));
    const std::lock_guard lock(m_lock);
    --m_lent;
    if (m_committed) m_free.push_back(std::move(returned));
    m_changed.notify_one();
    return S_OK;
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_changed;
  ALLOCATOR_PROPERTIES m_properties{};
  bool m_committed = false;
  std::vector<std::unique_ptr<MediaSample>> m_free;
  LONG m_lent = 0;
};

}  // namespace

HRESULT CreateMemoryAllocator(REFIID riid, void** object) {
  return CreateObject<MemoryAllocator>(riid, object);
}

/*
 * Stands in for a file reader in tests, serving bytes that a test can change between reads. Only
 * SyncRead and Length do any work; the public fields steer them towards short reads, failures or
 * an unknown length. The asynchronous half of the interface answers E_NOTIMPL.
 */
#pragma once

#include <algorithm>

#include "platform/platform.h"
#include "support/test_bytes.h"

// An IAsyncReader over bytes, which reads synchronously and counts no references.
class MemorySource final : public IAsyncReader {
 public:
  explicit MemorySource(Bytes initial) : bytes(std::move(initial)) {}

  Bytes bytes;
  // When false, Length reports 0 and E_NOTIMPL, while reads go on working.
  bool tellsLength = true;
  // Bytes that Length counts but reads never reach, as in a file that is being cut short.
  int64_t missingBytes = 0;
  // A failure code here is answered by each read before the buffer is touched; success codes have
  // no effect.
  HRESULT readFailure = S_OK;

  STDMETHODIMP SyncRead(LONGLONG position, LONG length, BYTE* buffer) override {
    if (FAILED(readFailure)) return readFailure;
    // With 10 bytes, reading 4 at position 8 copies 2 and answers S_FALSE. A position past the end
    // is pulled back to 10 and copies nothing. Positions must not be negative.
    const int64_t start = std::min<int64_t>(position, std::ssize(bytes));
    const int64_t count = std::min<int64_t>(length, std::ssize(bytes) - start);
    std::copy_n(bytes.begin() + start, count, buffer);
    return count == length ? S_OK : S_FALSE;
  }

  STDMETHODIMP Length(LONGLONG* total, LONGLONG* available) override {
    *total = *available = tellsLength ? std::ssize(bytes) + missingBytes : 0;
    return tellsLength ? S_OK : E_NOTIMPL;
  }

  STDMETHODIMP QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  // Releasing never deletes the object, so whoever creates it must keep it alive longer than its
  // users.
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP RequestAllocator(IMemAllocator*, ALLOCATOR_PROPERTIES*, IMemAllocator**) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP Request(IMediaSample*, DWORD_PTR) override { return E_NOTIMPL; }
  STDMETHODIMP WaitForNext(DWORD, IMediaSample**, DWORD_PTR*) override { return E_NOTIMPL; }
  STDMETHODIMP SyncReadAligned(IMediaSample*) override { return E_NOTIMPL; }
  STDMETHODIMP BeginFlush() override { return E_NOTIMPL; }
  STDMETHODIMP EndFlush() override { return E_NOTIMPL; }
};

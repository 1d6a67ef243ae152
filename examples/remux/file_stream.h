#pragma once

#include <optional>

#include "baseclasses/unknown.h"
#include "common/bytes.h"
#include "remux/backlog.h"
#include "remux/leading_boxes.h"

// The IStream of an open file, as a part of the object `outer`. It remembers its first failure. Its
// callers take turns: the multiplexer writes under one lock.
class FileStream final : public CUnknown, public IStream {
 public:
  // The file is not owned. One that cannot seek must be written front to back, and the stream then
  // keeps the boxes in front of its media data, the headers among them.
  FileStream(IUnknown* outer, HANDLE file, bool canSeek);

  // Writes a sample at the position that its start time gives, in the background. Everything else
  // waits for that, and a failure shows in a later call.
  HRESULT WriteLater(IMediaSample* sample);
  uint64_t Size() const;
  HRESULT Result() const;

  // For after the writing: what can be read back of the file, and a read of it. A file that cannot
  // seek has only the boxes in front of its media data to give.
  uint64_t ReadableSize() const;
  HRESULT ReadAt(uint64_t position, MutableByteView bytes);

  DECLARE_IUNKNOWN
  STDMETHODIMP Read(void* bytes, ULONG count, ULONG* read) override;
  STDMETHODIMP Write(const void* bytes, ULONG count, ULONG* written) override;
  STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override;
  STDMETHODIMP SetSize(ULARGE_INTEGER size) override;
  STDMETHODIMP Commit(DWORD /*flags*/) override { return Result(); }

  // The multiplexer needs none of these.
  STDMETHODIMP CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP Revert() override { return E_NOTIMPL; }
  STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP Clone(IStream**) override { return E_NOTIMPL; }

 private:
  HRESULT WriteSample(IMediaSample* sample);
  HRESULT WriteAt(uint64_t position, ByteView bytes);
  HRESULT Record(HRESULT hr);
  HRESULT MoveTo(uint64_t position);

  const HANDLE m_file;
  uint64_t m_position = 0;
  uint64_t m_size = 0;
  HRESULT m_result = S_OK;
  std::optional<LeadingBoxes> m_leadingBoxes;  // of a file that cannot seek
  Backlog m_backlog;  // as long at most as the samples' allocator has buffers
};

// IPersistStream for an object that writes and reads its own data. The stream holds the writer's
// version, as 32 little-endian bits, and then that data. IUnknown and GetClassID are the object's.
#pragma once

#include <atomic>

#include "platform/platform.h"

class CPersistStream : public IPersistStream {
 public:
  STDMETHODIMP IsDirty() override { return m_dirty ? S_OK : S_FALSE; }
  STDMETHODIMP Load(IStream* stream) override;
  STDMETHODIMP Save(IStream* stream, BOOL clearDirty) override;
  STDMETHODIMP GetSizeMax(ULARGE_INTEGER* size) override;

  virtual DWORD GetSoftwareVersion() { return 0; }
  // The most that WriteToStream writes.
  virtual int SizeMax() { return 0; }
  virtual HRESULT WriteToStream(IStream* stream) = 0;
  virtual HRESULT ReadFromStream(IStream* stream) = 0;

  void SetDirty(bool dirty) { m_dirty = dirty; }

 protected:
  ~CPersistStream() = default;

  // For ReadFromStream: the version that wrote the stream.
  DWORD LoadedVersion() const { return m_loadedVersion; }

 private:
  std::atomic<bool> m_dirty = false;
  DWORD m_loadedVersion = 0;
};

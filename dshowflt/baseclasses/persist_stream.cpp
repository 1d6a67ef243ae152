#include "baseclasses/persist_stream.h"

#include "common/result.h"

STDMETHODIMP CPersistStream::Load(IStream* stream) {
  if (!stream) return E_POINTER;
  ULONG read = 0;
  RETURN_IF_FAILED(stream->Read(&m_loadedVersion, sizeof m_loadedVersion, &read));
  if (read != sizeof m_loadedVersion) return kShortRead;
  RETURN_IF_FAILED(ReadFromStream(stream));
  SetDirty(false);
  return S_OK;
}

STDMETHODIMP CPersistStream::Save(IStream* stream, BOOL clearDirty) {
  if (!stream) return E_POINTER;
  const DWORD version = GetSoftwareVersion();
  ULONG written = 0;
  RETURN_IF_FAILED(stream->Write(&version, sizeof version, &written));
  if (written != sizeof version) return kShortWrite;
  RETURN_IF_FAILED(WriteToStream(stream));
  if (clearDirty) SetDirty(false);
  return S_OK;
}

STDMETHODIMP CPersistStream::GetSizeMax(ULARGE_INTEGER* size) {
  if (!size) return E_POINTER;
  size->QuadPart = sizeof(DWORD) + SizeMax();
  return S_OK;
}

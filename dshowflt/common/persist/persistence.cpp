#include "common/persist/persistence.h"

#include <algorithm>

#include "common/file_io.h"
#include "common/persist/registry_persistence.h"
#include "common/persist/registry_values.h"
#include "common/persist/stream_persistence.h"
#include "common/unique_handle.h"

namespace {

HRESULT OpenUnshared(const WCHAR* name, DWORD access, DWORD disposition, UniqueHandle* file) {
  if (!name) return E_POINTER;
  *file = UniqueHandle(
      CreateFileW(name, access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
  return *file ? S_OK : FailureFromLastError();
}

HRESULT CopyFileToStream(HANDLE file, IStream* stream) {
  for (;;) {
    uint8_t piece[1024];
    DWORD read = 0;
    if (!ReadFile(file, piece, sizeof piece, &read, nullptr)) return FailureFromLastError();
    if (read == 0) return S_OK;
    RETURN_IF_FAILED(WriteStreamExactly(stream, {piece, read}));
  }
}

}  // namespace

HRESULT CQXPersistenceImpl::Serialize(IQXPersistence* backEnd, ArchiveMode mode,
                                      IQXSerializable* object) {
  if (!backEnd) return E_OUTOFMEMORY;
  CQXArchive archive(backEnd, mode, &m_version);
  RETURN_IF_FAILED(object->Serialize(&archive));
  return S_OK;
}

HRESULT CQXPersistenceImpl::SerializeStream(IStream* stream, ArchiveMode mode,
                                            IQXSerializable* object) {
  if (!stream) return E_POINTER;
  return Serialize(MakeComObject<CQXStreamPersistence>(stream).Get(), mode, object);
}

HRESULT CQXPersistenceImpl::SaveToStream(IStream* stream, IQXSerializable* object) {
  return SerializeStream(stream, ArchiveMode::Store, object);
}

HRESULT CQXPersistenceImpl::LoadFromStream(IStream* stream, IQXSerializable* object) {
  return SerializeStream(stream, ArchiveMode::Load, object);
}

HRESULT CQXPersistenceImpl::LoadFromStreamStart(IStream* stream, IQXSerializable* object) {
  if (!stream) return E_POINTER;
  RETURN_IF_FAILED(SeekStream(stream, 0));
  return SerializeStream(stream, ArchiveMode::Load, object);
}

HRESULT CQXPersistenceImpl::CreateHGlobalStream(IStream** stream) {
  return CreateStreamOnHGlobal(nullptr, TRUE, stream);
}

uint64_t CQXPersistenceImpl::GetStreamSize(IStream* stream) {
  ULARGE_INTEGER end{};
  return SUCCEEDED(stream->Seek({}, STREAM_SEEK_END, &end)) ? end.QuadPart : 0;
}

HRESULT CQXPersistenceImpl::SaveToNewStream(IStream** stream, IQXSerializable* object) {
  *stream = nullptr;
  ComPtr<IStream> form;
  RETURN_IF_FAILED(CreateHGlobalStream(form.Put()));
  RETURN_IF_FAILED(SaveToStream(form.Get(), object));
  RETURN_IF_FAILED(SeekStream(form.Get(), 0));
  *stream = form.Detach();
  return S_OK;
}

uint64_t CQXPersistenceImpl::GetSerializedSize(IQXSerializable* object) {
  ComPtr<IStream> stream;
  return SUCCEEDED(SaveToNewStream(stream.Put(), object)) ? GetStreamSize(stream.Get()) : 0;
}

HRESULT CQXPersistenceImpl::SaveToBuffer(CBuffer* form, IQXSerializable* object) {
  ComPtr<IStream> stream;
  RETURN_IF_FAILED(SaveToNewStream(stream.Put(), object));
  const uint64_t size = GetStreamSize(stream.Get());
  if (size > INT32_MAX) return E_FAIL;
  RETURN_IF_FAILED(form->Set(nullptr, static_cast<int32_t>(size)));
  RETURN_IF_FAILED(SeekStream(stream.Get(), 0));
  return ReadStreamExactly(stream.Get(), form->MutableView());
}

HRESULT CQXPersistenceImpl::LoadFromBytes(ByteView form, IQXSerializable* object) {
  ComPtr<IStream> stream;
  RETURN_IF_FAILED(CreateHGlobalStream(stream.Put()));
  RETURN_IF_FAILED(WriteStreamExactly(stream.Get(), form));
  return LoadFromStreamStart(stream.Get(), object);
}

HRESULT CQXPersistenceImpl::SaveToMemory(void* block, IQXSerializable* object) {
  if (!block) return E_INVALIDARG;
  CBuffer form;
  RETURN_IF_FAILED(SaveToBuffer(&form, object));
  std::ranges::copy(form.View(), static_cast<uint8_t*>(block));
  return S_OK;
}

HRESULT CQXPersistenceImpl::LoadFromMemory(const void* block, IQXSerializable* object) {
  if (!block) return E_INVALIDARG;
  // Nothing tells the block's length but the form that the object has now.
  CBuffer present;
  RETURN_IF_FAILED(SaveToBuffer(&present, object));
  return LoadFromBytes({static_cast<const uint8_t*>(block), present.View().size()}, object);
}

HRESULT CQXPersistenceImpl::SaveToFile(const WCHAR* file, IQXSerializable* object) {
  // The form comes first, so that an object that fails does not cost the old file.
  CBuffer form;
  RETURN_IF_FAILED(SaveToBuffer(&form, object));
  UniqueHandle handle;
  RETURN_IF_FAILED(OpenUnshared(file, GENERIC_WRITE, CREATE_ALWAYS, &handle));
  return WriteFileExactly(handle.Get(), form.View());
}

HRESULT CQXPersistenceImpl::LoadFromFile(const WCHAR* file, IQXSerializable* object) {
  UniqueHandle handle;
  RETURN_IF_FAILED(OpenUnshared(file, GENERIC_READ, OPEN_EXISTING, &handle));
  ComPtr<IStream> stream;
  RETURN_IF_FAILED(CreateHGlobalStream(stream.Put()));
  RETURN_IF_FAILED(CopyFileToStream(handle.Get(), stream.Get()));
  return LoadFromStreamStart(stream.Get(), object);
}

HRESULT CQXPersistenceImpl::SaveToRegistry(HKEY root, const char* path, const char* valueName,
                                           IQXSerializable* object) {
  CBuffer form;
  RETURN_IF_FAILED(SaveToBuffer(&form, object));
  return RegWriteBinary(root, path, valueName, form.View());
}

HRESULT CQXPersistenceImpl::LoadFromRegistry(HKEY root, const char* path, const char* valueName,
                                             IQXSerializable* object) {
  CBuffer stored, present;
  RETURN_IF_FAILED(RegReadBinaryAlloc(root, path, valueName, &stored));
  RETURN_IF_FAILED(SaveToBuffer(&present, object));
  return stored.Used() == present.Used() ? LoadFromBytes(stored.View(), object) : E_FAIL;
}

HRESULT CQXPersistenceImpl::SaveToReadableRegistry(HKEY root, const char* path,
                                                   IQXSerializable* object) {
  const auto backEnd = MakeComObject<CQXRegReadablePersistence>(root, path);
  return Serialize(backEnd.Get(), ArchiveMode::Store, object);
}

HRESULT CQXPersistenceImpl::LoadFromReadableRegistry(HKEY root, const char* path,
                                                     IQXSerializable* object) {
  const auto backEnd = MakeComObject<CQXRegReadablePersistence>(root, path);
  return Serialize(backEnd.Get(), ArchiveMode::Load, object);
}

#pragma once

#include "common/buffer.h"
#include "common/persist/archive.h"

// Saves and loads an object's settings, one operation for each form of storage and direction.
// Every operation answers S_OK or the first failure, and leaves nothing open.
//
// Files, memory, streams and the binary registry value all hold the stream form (see
// stream_persistence.h), in which only their order tells the values apart.
class CQXPersistenceImpl {
 public:
  virtual ~CQXPersistenceImpl() = default;

  virtual HRESULT SaveToFile(const WCHAR* file, IQXSerializable* object);
  virtual HRESULT LoadFromFile(const WCHAR* file, IQXSerializable* object);

  // Ini and XML files need services that only Windows has; elsewhere these four fail.
  virtual HRESULT SaveToIni(const char* file, const char* section, IQXSerializable* object);
  virtual HRESULT LoadFromIni(const char* file, const char* section, IQXSerializable* object);
  virtual HRESULT SaveToXML(const char* file, const char* title, IQXSerializable* object);
  virtual HRESULT LoadFromXML(const char* file, const char* title, IQXSerializable* object);

  // One binary value, which loads only if it is as long as the object's own stream form.
  virtual HRESULT SaveToRegistry(HKEY root, const char* path, const char* valueName,
                                 IQXSerializable* object);
  virtual HRESULT LoadFromRegistry(HKEY root, const char* path, const char* valueName,
                                   IQXSerializable* object);

  // One value for each key.
  virtual HRESULT SaveToReadableRegistry(HKEY root, const char* path, IQXSerializable* object);
  virtual HRESULT LoadFromReadableRegistry(HKEY root, const char* path, IQXSerializable* object);

  // The block must hold GetSerializedSize bytes; a null one is E_INVALIDARG.
  virtual HRESULT LoadFromMemory(const void* block, IQXSerializable* object);
  virtual HRESULT SaveToMemory(void* block, IQXSerializable* object);

  // At the stream's position, which moves past the values. A null stream is E_POINTER.
  virtual HRESULT SaveToStream(IStream* stream, IQXSerializable* object);
  virtual HRESULT LoadFromStream(IStream* stream, IQXSerializable* object);

  HRESULT LoadFromStreamStart(IStream* stream, IQXSerializable* object);
  // A stream in memory that holds the object, positioned at its start.
  HRESULT SaveToNewStream(IStream** stream, IQXSerializable* object);
  HRESULT SaveToBuffer(CBuffer* form, IQXSerializable* object);
  HRESULT LoadFromBytes(ByteView form, IQXSerializable* object);
  // The length of the object's stream form as it is now; 0 on any failure.
  uint64_t GetSerializedSize(IQXSerializable* object);

  static HRESULT CreateHGlobalStream(IStream** stream);
  // Leaves the stream at its end; 0 when it cannot seek.
  static uint64_t GetStreamSize(IStream* stream);

 private:
  // A null back end is one that could not be allocated.
  HRESULT Serialize(IQXPersistence* backEnd, ArchiveMode mode, IQXSerializable* object);
  HRESULT SerializeStream(IStream* stream, ArchiveMode mode, IQXSerializable* object);

  uint8_t m_version = 0;
};

// Whether the file loads as an XML document. The caller owns the copy of the name, so that a lack
// of memory for it is the caller's to answer.
bool IsXMLFile(const Bstr& file);

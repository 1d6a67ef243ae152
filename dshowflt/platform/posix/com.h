// The COM core: its interfaces, the task allocator and object creation.
#pragma once

#include "platform/posix/types.h"

// Declares the COM interfaces and calls that the rest of this layer is built on. An object is
// reached through interface pointers and counted: QueryInterface hands out a further reference,
// AddRef takes one, and Release gives one back and ends the object at the last. The interfaces
// form chains, so an IPersistStream is also an IPersist and an IUnknown. CoCreateInstance yields
// an object by its class, and CoRegisterClassObject adds a class until CoRevokeClassObject gets
// its cookie back.
struct IUnknown {
  virtual HRESULT QueryInterface(REFIID riid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
};
// Ties the id to the type, so that QueryReference and ComObject can find it with
// InterfaceId<Interface>() and need no id passed along.
DEFINE_INTERFACE_ID(IUnknown, "00000000-0000-0000-C000-000000000046")

struct IClassFactory : IUnknown {
  virtual HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) = 0;
  virtual HRESULT LockServer(BOOL lock) = 0;
};
DEFINE_INTERFACE_ID(IClassFactory, "00000001-0000-0000-C000-000000000046")

enum STREAM_SEEK { STREAM_SEEK_SET, STREAM_SEEK_CUR, STREAM_SEEK_END };
inline constexpr DWORD STGC_DEFAULT = 0;

struct STATSTG {
  LPOLESTR pwcsName;
  DWORD type;
  ULARGE_INTEGER cbSize;
  FILETIME mtime, ctime, atime;
  DWORD grfMode, grfLocksSupported;
  CLSID clsid;
  DWORD grfStateBits, reserved;
};

struct ISequentialStream : IUnknown {
  virtual HRESULT Read(void* bytes, ULONG count, ULONG* read) = 0;
  virtual HRESULT Write(const void* bytes, ULONG count, ULONG* written) = 0;
};
DEFINE_INTERFACE_ID(ISequentialStream, "0C733A30-2A1C-11CE-ADE5-00AA0044773D")

struct IStream : ISequentialStream {
  virtual HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) = 0;
  virtual HRESULT SetSize(ULARGE_INTEGER size) = 0;
  // Bytes read and bytes written are reported apart, since a target may take fewer than were read.
  virtual HRESULT CopyTo(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read,
                         ULARGE_INTEGER* written) = 0;
  virtual HRESULT Commit(DWORD flags) = 0;
  virtual HRESULT Revert() = 0;
  virtual HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) = 0;
  virtual HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) = 0;
  virtual HRESULT Stat(STATSTG* status, DWORD flags) = 0;
  virtual HRESULT Clone(IStream** copy) = 0;
};
DEFINE_INTERFACE_ID(IStream, "0000000C-0000-0000-C000-000000000046")

// An empty stream in memory, which reads, writes, seeks and changes its size.
HRESULT CreateStreamOnHGlobal(std::nullptr_t block, BOOL deleteOnRelease, IStream** stream);

struct IPersist : IUnknown {
  virtual HRESULT GetClassID(CLSID* clsid) = 0;
};
DEFINE_INTERFACE_ID(IPersist, "0000010C-0000-0000-C000-000000000046")

struct IPersistStream : IPersist {
  virtual HRESULT IsDirty() = 0;
  virtual HRESULT Load(IStream* stream) = 0;
  virtual HRESULT Save(IStream* stream, BOOL clearDirty) = 0;
  virtual HRESULT GetSizeMax(ULARGE_INTEGER* size) = 0;
};
DEFINE_INTERFACE_ID(IPersistStream, "00000109-0000-0000-C000-000000000046")

struct IServiceProvider : IUnknown {
  virtual HRESULT QueryService(REFGUID service, REFIID riid, void** object) = 0;
};
DEFINE_INTERFACE_ID(IServiceProvider, "6D5140C1-7436-11CE-8034-00AA006009FA")

struct CAUUID {
  // The number of elements in pElems, an array that the callee takes from CoTaskMemAlloc and the
  // caller hands to CoTaskMemFree.
  ULONG cElems;
  GUID* pElems;
};

struct ISpecifyPropertyPages : IUnknown {
  virtual HRESULT GetPages(CAUUID* pages) = 0;
};
DEFINE_INTERFACE_ID(ISpecifyPropertyPages, "B196B28B-BAB4-101A-B69C-00AA00341D07")

void* CoTaskMemAlloc(SIZE_T size);
void CoTaskMemFree(void* block);

// The text in braces has 38 characters, which are 32 digits, 4 hyphens and 2 braces, so the
// capacity, counted in characters, must be at least 39 to hold the terminator too.
int StringFromGUID2(REFGUID guid, LPOLESTR text, int capacity);

inline constexpr DWORD COINIT_MULTITHREADED = 0;
inline constexpr DWORD CLSCTX_INPROC_SERVER = 1;
inline constexpr DWORD REGCLS_MULTIPLEUSE = 1;

// There are no apartments here, so these two have nothing to set up.
inline HRESULT CoInitializeEx(void* /*reserved*/, DWORD /*model*/) { return 0; }
inline void CoUninitialize() {}

// The filter graph and the memory allocator are built in. Other classes are found in a table of the
// process, which CoRegisterClassObject fills.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid,
                         void** object);
HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* factory, DWORD context, DWORD flags,
                              DWORD* cookie);
// Needs the cookie that CoRegisterClassObject stored for the class.
HRESULT CoRevokeClassObject(DWORD cookie);

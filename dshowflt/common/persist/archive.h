// How an object keeps its settings: its Serialize walks its values in one fixed order, and the
// archive it is given stores or loads each. The same walk so serves every form of storage.
#pragma once

#include "common/com_ptr.h"
#include "common/persist/ref_count.h"

enum class ValueKind : int32_t {
  Variant = 0,  // up to 8 bytes, as they stand in a VARIANT of the type `vt`
  String = 1,   // terminated ANSI text; `size` is the room that a reader has for it
  Binary = 2,   // `size` bytes
};

inline bool IsOversizedVariant(ValueKind kind, uint32_t size) {
  return kind == ValueKind::Variant && size > sizeof(LONGLONG);
}

// A back end: one form of storage. A failed read leaves `data` as it was, and an oversized variant
// is E_INVALIDARG. ANSI text, keys included, is in the calling thread's code page.
struct IQXPersistence : IRefCount {
  virtual HRESULT Read(void* data, uint32_t size, const char* key, ValueKind kind, VARTYPE vt) = 0;
  virtual HRESULT Write(const void* data, uint32_t size, const char* key, ValueKind kind,
                        VARTYPE vt) = 0;
};

enum class ArchiveMode : uint32_t { Store = 0, Load = 1 };

// A back end and a direction, for one call of Serialize.
class CQXArchive {
 public:
  CQXArchive(IQXPersistence* persistence, ArchiveMode mode, uint8_t* version);

  // While on, every archive starts by storing or loading the version byte. Off by default, because
  // it changes every stored form.
  static void SetVersionSwitch(bool on);

  uint8_t Version() const { return m_version; }
  bool IsLoading() const { return m_mode == ArchiveMode::Load; }
  IQXPersistence* Persistence() const { return m_persistence.Get(); }

  // Stores or loads one VT_I4 value. A stream that has run out loads nothing and does not fail, so
  // `value` must hold what is to stay in that case.
  HRESULT Exchange(const char* key, LONG* value);

 private:
  HRESULT ExchangeVariant(const char* key, void* data, uint32_t size, VARTYPE vt);

  uint8_t m_version;
  ArchiveMode m_mode;
  ComPtr<IQXPersistence> m_persistence;
};

struct IQXSerializable {
  virtual HRESULT Serialize(CQXArchive* archive) = 0;
};

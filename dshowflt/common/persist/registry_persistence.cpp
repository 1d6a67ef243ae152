#include "common/persist/registry_persistence.h"

#include "common/persist/registry_values.h"
#include "common/persist/value_text.h"

HRESULT CQXRegReadablePersistence::Read(void* data, uint32_t size, const char* key, ValueKind kind,
                                        VARTYPE vt) {
  if (IsOversizedVariant(kind, size)) return E_INVALIDARG;
  if (kind == ValueKind::Binary) {
    return RegReadBinaryExact(m_root, m_path.c_str(), key, {static_cast<uint8_t*>(data), size});
  }
  Bstr text;
  RETURN_IF_FAILED(RegReadString(m_root, m_path.c_str(), key, &text));
  return ParseValue(text, data, size, kind, vt);
}

HRESULT CQXRegReadablePersistence::Write(const void* data, uint32_t size, const char* key,
                                         ValueKind kind, VARTYPE vt) {
  if (IsOversizedVariant(kind, size)) return E_INVALIDARG;
  if (kind == ValueKind::Binary) {
    return RegWriteBinary(m_root, m_path.c_str(), key, {static_cast<const uint8_t*>(data), size});
  }
  Bstr text;
  RETURN_IF_FAILED(FormatValue(data, size, kind, vt, &text));
  return RegWriteString(m_root, m_path.c_str(), key, text.Get());
}

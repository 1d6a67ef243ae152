#include "common/persist/ini_persistence.h"

#include "common/persist/ansi_text.h"
#include "common/persist/value_text.h"

HRESULT CQXIniFilePersistence::Read(void* data, uint32_t size, const char* key, ValueKind kind,
                                    VARTYPE vt) {
  if (IsOversizedVariant(kind, size)) return E_INVALIDARG;
  char ansi[260] = {};
  const DWORD length =
      GetPrivateProfileStringA(m_section.c_str(), key, nullptr, ansi, sizeof ansi, m_file.c_str());
  if (length > 0 && kind == ValueKind::Binary) return E_NOTIMPL;
  Bstr text;
  RETURN_IF_FAILED(AnsiToBstr(ansi, text.Put()));
  return ParseValue(text, data, size, kind, vt);
}

HRESULT CQXIniFilePersistence::Write(const void* data, uint32_t size, const char* key,
                                     ValueKind kind, VARTYPE vt) {
  // A caller's mistake costs the section nothing.
  if (IsOversizedVariant(kind, size)) return E_INVALIDARG;
  // A line without a key deletes the section.
  if (std::exchange(m_clearSection, false)) RETURN_IF_FAILED(WriteLine(nullptr, nullptr));
  if (kind == ValueKind::Binary) return E_NOTIMPL;
  Bstr text;
  RETURN_IF_FAILED(FormatValue(data, size, kind, vt, &text));
  CBuffer ansi;
  RETURN_IF_FAILED(WideToAnsi(text.Get(), &ansi));
  return WriteLine(key, ansi.Text());
}

HRESULT CQXIniFilePersistence::WriteLine(const char* key, const char* text) {
  return WritePrivateProfileStringA(m_section.c_str(), key, text, m_file.c_str()) ? S_OK : E_FAIL;
}

#include "common/persist/xml_persistence.h"

#include <algorithm>

#include "common/persist/ansi_text.h"
#include "common/persist/base64_encoder.h"
#include "common/persist/value_text.h"

namespace {

HRESULT FormatBase64(ByteView bytes, Bstr* text) {
  if (bytes.empty()) return E_FAIL;
  CQXBase64Encoder encoder;
  encoder.Encode(bytes);
  if (encoder.WasCutShort()) return E_OUTOFMEMORY;
  return encoder.ToBSTR(text->Put(), CP_UTF8);
}

HRESULT ParseBase64(const Bstr& text, MutableByteView bytes) {
  if (text.View().empty()) return E_FAIL;
  CBuffer ansi;
  RETURN_IF_FAILED(WideToAnsi(text.Get(), &ansi));
  CQXBase64Encoder decoder;
  decoder.Decode(BytesOfText(ansi.Text()));
  if (decoder.WasCutShort()) return E_OUTOFMEMORY;
  if (decoder.View().size() != bytes.size()) return E_FAIL;
  std::ranges::copy(decoder.View(), bytes.begin());
  return S_OK;
}

}  // namespace

HRESULT CQXXMLFilePersistence::Open(ArchiveMode mode) {
  if (!m_sectionName) return E_OUTOFMEMORY;
  if (!m_mode) {
    m_mode = mode;
    m_openResult = mode == ArchiveMode::Load ? LoadDocument() : StartDocument();
  }
  return m_mode == mode ? m_openResult : E_FAIL;
}

HRESULT CQXXMLFilePersistence::LoadDocument() {
  Bstr file;
  RETURN_IF_FAILED(AnsiToBstr(m_file.c_str(), file.Put()));
  return LoadXMLDocument(file, &m_document);
}

HRESULT CQXXMLFilePersistence::StartDocument() {
  Bstr title;
  RETURN_IF_FAILED(AnsiToBstr(m_title.c_str(), title.Put()));
  RETURN_IF_FAILED(CreateXMLDocument(&m_document));
  return InitNewXMLDocument(m_document.Get(), title.View());
}

HRESULT CQXXMLFilePersistence::Read(void* data, uint32_t size, const char* key, ValueKind kind,
                                    VARTYPE vt) {
  if (IsOversizedVariant(kind, size)) return E_INVALIDARG;
  RETURN_IF_FAILED(Open(ArchiveMode::Load));
  Bstr name;
  RETURN_IF_FAILED(AnsiToBstr(key, name.Put()));
  const Bstr text = FindValueText(m_document.Get(), m_sectionName, name);
  return kind == ValueKind::Binary ? ParseBase64(text, {static_cast<uint8_t*>(data), size})
                                   : ParseValue(text, data, size, kind, vt);
}

HRESULT CQXXMLFilePersistence::Write(const void* data, uint32_t size, const char* key,
                                     ValueKind kind, VARTYPE vt) {
  if (IsOversizedVariant(kind, size)) return E_INVALIDARG;
  RETURN_IF_FAILED(Open(ArchiveMode::Store));
  Bstr name, text;
  RETURN_IF_FAILED(AnsiToBstr(key, name.Put()));
  RETURN_IF_FAILED(kind == ValueKind::Binary
                       ? FormatBase64({static_cast<const uint8_t*>(data), size}, &text)
                       : FormatValue(data, size, kind, vt, &text));
  return AddValueElement(m_document.Get(), m_sectionName, name, text);
}

HRESULT CQXXMLFilePersistence::Save() {
  if (m_mode != ArchiveMode::Store) return S_OK;
  RETURN_IF_FAILED(m_openResult);
  Bstr file;
  RETURN_IF_FAILED(AnsiToBstr(m_file.c_str(), file.Put()));
  return SaveXMLDocument(m_document.Get(), file);
}

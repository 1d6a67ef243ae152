#pragma once

#include <optional>
#include <string>

#include "common/persist/archive.h"
#include "common/persist/xml_document.h"

// Values as the children of the PARAMETERS element of an XML file, binary ones in Base64.
// One object either reads or writes, whichever it is asked first.
class CQXXMLFilePersistence : public CRefCountImpl<IQXPersistence> {
 public:
  CQXXMLFilePersistence(const char* file, const char* title) : m_file(file), m_title(title) {}

  HRESULT Read(void* data, uint32_t size, const char* key, ValueKind kind, VARTYPE vt) override;
  HRESULT Write(const void* data, uint32_t size, const char* key, ValueKind kind,
                VARTYPE vt) override;

  // Replaces the file with what has been written. Without this call, or without a write before it,
  // the file stays as it was.
  HRESULT Save();

 private:
  HRESULT Open(ArchiveMode mode);
  HRESULT LoadDocument();
  HRESULT StartDocument();

  std::string m_file;
  std::string m_title;
  const Bstr m_sectionName{OLESTR("PARAMETERS")};
  ComPtr<IXMLDOMDocument> m_document;
  std::optional<ArchiveMode> m_mode;
  HRESULT m_openResult = S_OK;
};

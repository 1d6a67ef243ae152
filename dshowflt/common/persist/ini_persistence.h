#pragma once

#include <string>

#include "common/persist/archive.h"

// Values as the key=text lines of one section of an ini file. The first write empties the section.
// A text reads back as its first 259 characters, a missing one as empty. Binary is E_NOTIMPL.
class CQXIniFilePersistence : public CRefCountImpl<IQXPersistence> {
 public:
  CQXIniFilePersistence(const char* file, const char* section) : m_file(file), m_section(section) {}

  HRESULT Read(void* data, uint32_t size, const char* key, ValueKind kind, VARTYPE vt) override;
  HRESULT Write(const void* data, uint32_t size, const char* key, ValueKind kind,
                VARTYPE vt) override;

 private:
  HRESULT WriteLine(const char* key, const char* text);

  std::string m_file;
  std::string m_section;
  bool m_clearSection = true;
};

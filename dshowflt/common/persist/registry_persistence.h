#pragma once

#include <string>

#include "common/persist/archive.h"

// Values under one registry key, each by its name: binary ones as REG_BINARY, all others as REG_SZ
// text that a person can read and edit. Nothing is ever removed.
class CQXRegReadablePersistence : public CRefCountImpl<IQXPersistence> {
 public:
  CQXRegReadablePersistence(HKEY root, const char* path) : m_root(root), m_path(path) {}

  HRESULT Read(void* data, uint32_t size, const char* key, ValueKind kind, VARTYPE vt) override;
  HRESULT Write(const void* data, uint32_t size, const char* key, ValueKind kind,
                VARTYPE vt) override;

 private:
  HKEY m_root;
  std::string m_path;
};

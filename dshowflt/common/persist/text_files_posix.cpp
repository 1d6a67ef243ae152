// Linux has neither the profile functions nor an XML document object. These are the answers that
// Windows gives when they are missing.
#include "common/persist/persistence.h"

HRESULT CQXPersistenceImpl::SaveToIni(const char*, const char*, IQXSerializable*) { return E_FAIL; }

HRESULT CQXPersistenceImpl::LoadFromIni(const char*, const char*, IQXSerializable*) {
  return E_FAIL;
}

HRESULT CQXPersistenceImpl::SaveToXML(const char*, const char*, IQXSerializable*) {
  return REGDB_E_CLASSNOTREG;
}

HRESULT CQXPersistenceImpl::LoadFromXML(const char*, const char*, IQXSerializable*) {
  return E_FAIL;
}

bool IsXMLFile(const Bstr&) { return false; }

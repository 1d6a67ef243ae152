#include "common/persist/ini_persistence.h"
#include "common/persist/persistence.h"
#include "common/persist/xml_document.h"
#include "common/persist/xml_persistence.h"

HRESULT CQXPersistenceImpl::SaveToIni(const char* file, const char* section,
                                      IQXSerializable* object) {
  const auto backEnd = MakeComObject<CQXIniFilePersistence>(file, section);
  return Serialize(backEnd.Get(), ArchiveMode::Store, object);
}

HRESULT CQXPersistenceImpl::LoadFromIni(const char* file, const char* section,
                                        IQXSerializable* object) {
  const auto backEnd = MakeComObject<CQXIniFilePersistence>(file, section);
  return Serialize(backEnd.Get(), ArchiveMode::Load, object);
}

HRESULT CQXPersistenceImpl::SaveToXML(const char* file, const char* title,
                                      IQXSerializable* object) {
  const auto backEnd = MakeComObject<CQXXMLFilePersistence>(file, title);
  RETURN_IF_FAILED(Serialize(backEnd.Get(), ArchiveMode::Store, object));
  return backEnd->Save();
}

HRESULT CQXPersistenceImpl::LoadFromXML(const char* file, const char* title,
                                        IQXSerializable* object) {
  const auto backEnd = MakeComObject<CQXXMLFilePersistence>(file, title);
  return Serialize(backEnd.Get(), ArchiveMode::Load, object);
}

bool IsXMLFile(const Bstr& file) {
  ComPtr<IXMLDOMDocument> document;
  return file && SUCCEEDED(LoadXMLDocument(file, &document));
}

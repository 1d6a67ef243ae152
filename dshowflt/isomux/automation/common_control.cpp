#include "isomux/automation/common_control.h"

#include "common/persist/ansi_text.h"

HRESULT STDMETHODCALLTYPE CKWAVCmnImp::GetSettingsKey(BSTR* key) {
  if (!m_settingsKey) return E_NOTIMPL;
  if (!key) return E_POINTER;
  return AnsiToBstr(m_settingsKey, key);
}

HRESULT CKWAVCmnImp::GetAnsiSettingsKey(CBuffer* key) {
  Bstr wide;
  RETURN_IF_FAILED(GetSettingsKey(wide.Put()));
  return WideToAnsi(wide.Get(), key);
}

HRESULT CKWAVCmnImp::GetAnsiFilterName(CBuffer* name) {
  Bstr wide;
  RETURN_IF_FAILED(get_FilterName(wide.Put()));
  return WideToAnsi(wide.Get(), name);
}

STDMETHODIMP CKWAVCmnImp::LoadSettings() {
  CBuffer key;
  RETURN_IF_FAILED(GetAnsiSettingsKey(&key));
  return m_persistence.LoadFromReadableRegistry(HKEY_CURRENT_USER, key.Text(), this);
}

STDMETHODIMP CKWAVCmnImp::CommitSettings() {
  CBuffer key;
  RETURN_IF_FAILED(GetAnsiSettingsKey(&key));
  return m_persistence.SaveToReadableRegistry(HKEY_CURRENT_USER, key.Text(), this);
}

STDMETHODIMP CKWAVCmnImp::ExportSettings(BSTR fileName) {
  CBuffer name, file;
  RETURN_IF_FAILED(GetAnsiFilterName(&name));
  RETURN_IF_FAILED(WideToAnsi(fileName, &file));
  return m_persistence.SaveToXML(file.Text(), name.Text(), this);
}

STDMETHODIMP CKWAVCmnImp::ImportSettings(BSTR fileName) {
  // Without its own copy of the name the test could only say "not XML", and send an XML file to
  // the ini reader.
  const Bstr copy(fileName ? WideStringView(fileName, SysStringLen(fileName)) : WideStringView());
  if (fileName && !copy) return E_OUTOFMEMORY;
  const bool isXml = IsXMLFile(copy);
  CBuffer name, file;
  RETURN_IF_FAILED(GetAnsiFilterName(&name));
  RETURN_IF_FAILED(WideToAnsi(fileName, &file));
  return isXml ? m_persistence.LoadFromXML(file.Text(), name.Text(), this)
               : m_persistence.LoadFromIni(file.Text(), name.Text(), this);
}

STDMETHODIMP CKWAVCmnImp::LoadFromMemory(char* block) {
  return m_persistence.LoadFromMemory(block, this);
}

STDMETHODIMP CKWAVCmnImp::WriteToMemory(char* block, LONG* size) {
  if (size) {
    // The caller allocates by this number, so a failure to find it must not pass for a size of 0.
    *size = 0;
    CBuffer form;
    RETURN_IF_FAILED(m_persistence.SaveToBuffer(&form, this));
    *size = form.Used();
    if (!block) return S_OK;
  }
  return m_persistence.SaveToMemory(block, this);
}

#pragma once

#include "common/buffer.h"
#include "common/persist/persistence.h"
#include "isomux/automation/filter_dispatch.h"
#include "isomux/automation/interfaces.h"

// IVKMCommon for a filter that derives from it: the settings methods, on top of the filter's own
// Serialize. The filter also supplies IUnknown and the eight pin queries from get_InputPinsCount to
// get_OutputPinStreamType, and gains export and import by answering get_FilterName.
class CKWAVCmnImp : public CFilterDispatchImpl<IVKMCommon>, public IQXSerializable {
 public:
  // The key is a path below HKEY_CURRENT_USER, or null for a filter that keeps nothing there. It
  // must outlive the object, whose construction therefore cannot fail.
  explicit CKWAVCmnImp(const char* settingsKey) : m_settingsKey(settingsKey) {}

  // Other filters of the family are reached by place in the IVKMCommon table: place 38 holds their
  // destructor, then come operations that this one does not serve, of one argument and then of
  // two, and GetSettingsKey has place 45. No place may destroy the filter, which goes with its last
  // reference, so place 38 answers E_NOTIMPL like the others.
  virtual HRESULT STDMETHODCALLTYPE Reserved38(void*) { return E_NOTIMPL; }
  virtual HRESULT STDMETHODCALLTYPE Reserved39(void*) { return E_NOTIMPL; }
  virtual HRESULT STDMETHODCALLTYPE Reserved40(void*) { return E_NOTIMPL; }
  virtual HRESULT STDMETHODCALLTYPE Reserved41(void*, void*) { return E_NOTIMPL; }
  virtual HRESULT STDMETHODCALLTYPE Reserved42(void*, void*) { return E_NOTIMPL; }
  virtual HRESULT STDMETHODCALLTYPE Reserved43(void*, void*) { return E_NOTIMPL; }
  virtual HRESULT STDMETHODCALLTYPE Reserved44(void*, void*) { return E_NOTIMPL; }
  // E_NOTIMPL when there is no key.
  virtual HRESULT STDMETHODCALLTYPE GetSettingsKey(BSTR* key);

  STDMETHODIMP ExportSettings(BSTR fileName) override;
  STDMETHODIMP ImportSettings(BSTR fileName) override;
  STDMETHODIMP LoadSettings() override;
  STDMETHODIMP CommitSettings() override;
  STDMETHODIMP LoadFromMemory(char* block) override;
  STDMETHODIMP WriteToMemory(char* block, LONG* size) override;

  // What a filter may answer and need not.
  HRESULT Serialize(CQXArchive*) override { return E_NOTIMPL; }
  STDMETHODIMP get_FilterName(BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP get_FilterState(LONG*) override { return E_NOTIMPL; }
  STDMETHODIMP get_InWidth(LONG, LONG*) override { return E_NOTIMPL; }
  STDMETHODIMP get_InHeight(LONG, LONG*) override { return E_NOTIMPL; }
  STDMETHODIMP get_OutWidth(LONG, LONG*) override { return E_NOTIMPL; }
  STDMETHODIMP get_OutHeight(LONG, LONG*) override { return E_NOTIMPL; }
  STDMETHODIMP get_InBits(LONG, LONG*) override { return E_NOTIMPL; }
  STDMETHODIMP get_OutBits(LONG, LONG*) override { return E_NOTIMPL; }
  STDMETHODIMP get_InChannels(LONG, LONG*) override { return E_NOTIMPL; }
  STDMETHODIMP get_OutChannels(LONG, LONG*) override { return E_NOTIMPL; }
  STDMETHODIMP get_InBitsPerSample(LONG, LONG*) override { return E_NOTIMPL; }
  STDMETHODIMP get_OutBitsPerSample(LONG, LONG*) override { return E_NOTIMPL; }
  STDMETHODIMP get_InSamplesPerSec(LONG, LONG*) override { return E_NOTIMPL; }
  STDMETHODIMP get_OutSamplesPerSec(LONG, LONG*) override { return E_NOTIMPL; }
  STDMETHODIMP get_InputAspectRatioX(LONG, LONG*) override { return E_NOTIMPL; }
  STDMETHODIMP get_InputAspectRatioY(LONG, LONG*) override { return E_NOTIMPL; }
  STDMETHODIMP get_InputPinStreamSubType(LONG, BSTR*) override { return E_NOTIMPL; }

 protected:
  // Not virtual, because a virtual destructor would take places in the table. The derived filter
  // is destroyed through its own.
  ~CKWAVCmnImp() = default;

  CQXPersistenceImpl m_persistence;

 private:
  HRESULT GetAnsiSettingsKey(CBuffer* key);
  HRESULT GetAnsiFilterName(CBuffer* name);

  const char* m_settingsKey;
};

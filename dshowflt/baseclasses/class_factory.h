// The classes that a module serves, and the class objects through which COM creates them.
#pragma once

#include <span>

#include "baseclasses/unknown.h"

// How a filter is listed for graph building.
struct AMOVIESETUP_FILTER {
  const CLSID* clsid;
  const WCHAR* name;
  DWORD merit;
  std::span<const REGFILTERPINS> pins;
};

struct CFactoryTemplate {
  const WCHAR* name;
  const CLSID* clsid;
  // Answers an object without references, or null and a failure.
  CUnknown* (*create)(IUnknown* outer, HRESULT* result);
  // Null for a class that is no filter.
  const AMOVIESETUP_FILTER* filter;
};

class CClassFactory final : public CUnknown, public IClassFactory {
 public:
  // DllGetClassObject for a table of classes, which must last as long as the module.
  static HRESULT GetClassObject(std::span<const CFactoryTemplate> classes, REFCLSID clsid,
                                REFIID riid, void** object);
  // Whether a client holds the module through LockServer.
  static bool IsLocked();

  explicit CClassFactory(const CFactoryTemplate& served) : m_class(served) {}

  DECLARE_IUNKNOWN
  STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** object) override;
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** object) override;
  STDMETHODIMP LockServer(BOOL lock) override;

 private:
  const CFactoryTemplate& m_class;
};

// The creation function of a class whose constructor takes just the outer unknown.
template <class Class>
CUnknown* CreateUnknown(IUnknown* outer, HRESULT* result) {
  auto object = TryMakeUnique<Class>(outer);
  *result = object ? S_OK : E_OUTOFMEMORY;
  return object.release();
}

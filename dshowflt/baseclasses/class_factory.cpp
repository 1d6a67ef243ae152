#include "baseclasses/class_factory.h"

namespace {

std::atomic<LONG> g_serverLocks = 0;

}  // namespace

HRESULT CClassFactory::GetClassObject(std::span<const CFactoryTemplate> classes, REFCLSID clsid,
                                      REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (riid != IID_IUnknown && riid != IID_IClassFactory) return E_NOINTERFACE;
  for (const CFactoryTemplate& served : classes) {
    if (*served.clsid != clsid) continue;
    const ComPtr<CClassFactory> factory = MakeComObject<CClassFactory>(served);
    return factory ? factory->QueryInterface(riid, object) : E_OUTOFMEMORY;
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

bool CClassFactory::IsLocked() { return g_serverLocks > 0; }

STDMETHODIMP CClassFactory::NonDelegatingQueryInterface(REFIID riid, void** object) {
  if (riid == IID_IClassFactory) return GetInterface<IClassFactory>(this, object);
  return CUnknown::NonDelegatingQueryInterface(riid, object);
}

STDMETHODIMP CClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // Any other interface would delegate, and leave the outer object no way to release the inner.
  if (outer && riid != IID_IUnknown) return CLASS_E_NOAGGREGATION;

  HRESULT hr = S_OK;
  CUnknown* created = m_class.create(outer, &hr);
  if (!created) return hr;
  // The release deletes the object if it lacks the interface.
  created->NonDelegatingAddRef();
  hr = created->NonDelegatingQueryInterface(riid, object);
  created->NonDelegatingRelease();
  return hr;
}

STDMETHODIMP CClassFactory::LockServer(BOOL lock) {
  g_serverLocks += lock ? 1 : -1;
  return S_OK;
}

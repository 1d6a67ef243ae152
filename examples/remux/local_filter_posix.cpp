// There are no COM servers here, so the filter is linked into the program.

#include "isomux/mux.h"
#include "remux/local_filter.h"

namespace {

// Registered under the multiplexer's CLSID by the program itself, so the host creates the linked
// filter through COM calls.
class MuxFactory final : public CUnknown, public IClassFactory {
 public:
  DECLARE_IUNKNOWN

  STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** object) override {
    if (riid == IID_IClassFactory) return GetInterface<IClassFactory>(this, object);
    return CUnknown::NonDelegatingQueryInterface(riid, object);
  }

  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
    if (outer) return CLASS_E_NOAGGREGATION;
    HRESULT hr = S_OK;
    // The ComPtr takes hold of the object before hr is looked at, so one that was made but reports
    // a failure is released on return. On success QueryInterface adds the caller's reference.
    CUnknown* created = CMux::CreateInstance(nullptr, &hr);
    const ComPtr<IUnknown> mux = created ? created->GetOwner() : nullptr;
    RETURN_IF_FAILED(hr);
    return mux ? mux->QueryInterface(riid, object) : E_OUTOFMEMORY;
  }

  STDMETHODIMP LockServer(BOOL /*lock*/) override { return S_OK; }
};

}  // namespace

ComPtr<IClassFactory> GetLocalFilterFactory() { return new MuxFactory; }

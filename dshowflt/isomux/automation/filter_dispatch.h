#pragma once

#include "common/com_ptr.h"
#include "common/result.h"
#include "isomux/automation/type_library.h"

// Serves the IDispatch methods of `Interface` from the module's type library, which maps names to
// DISPIDs and calls through the interface's own function table. The library is language-neutral,
// so locales are ignored. IUnknown is left to the derived class.
template <class Interface>
class CFilterDispatchImpl : public Interface {
 public:
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
  }

  STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return LoadTypeInfo(index, locale, info);
  }

  STDMETHODIMP GetIDsOfNames(REFIID /*riid*/, LPOLESTR* names, UINT count, LCID locale,
                             DISPID* ids) override {
    ComPtr<ITypeInfo> info;
    RETURN_IF_FAILED(LoadTypeInfo(0, locale, info.Put()));
    return info->GetIDsOfNames(names, count, ids);
  }

  STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID locale, WORD flags, DISPPARAMS* parameters,
                      VARIANT* result, EXCEPINFO* exception, UINT* badArgument) override {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    ComPtr<ITypeInfo> info;
    RETURN_IF_FAILED(LoadTypeInfo(0, locale, info.Put()));
    return info->Invoke(static_cast<Interface*>(this), id, flags, parameters, result, exception,
                        badArgument);
  }

 protected:
  ~CFilterDispatchImpl() = default;

 private:
  HRESULT LoadTypeInfo(UINT index, LCID /*locale*/, ITypeInfo** info) {
    if (!info) return E_POINTER;
    *info = nullptr;
    return index == 0 ? m_typeInfo.Get(info) : TYPE_E_ELEMENTNOTFOUND;
  }

  CTypeInfoCache m_typeInfo{InterfaceId<Interface>()};
};

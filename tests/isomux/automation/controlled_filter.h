/*
 * Stands in for a real filter in the tests of the common control. The base class reaches the
 * settings through Serialize and the name through get_FilterName, so a test steers it by setting
 * the two public fields before a call.
 */
#pragma once

#include "baseclasses/unknown.h"
#include "isomux/automation/common_control.h"
#include "support/sample_settings.h"

// The least that a filter with the common control interface has to be.
class ControlledFilter : public CUnknown, public CKWAVCmnImp {
 public:
  explicit ControlledFilter(const char* settingsKey = nullptr) : CKWAVCmnImp(settingsKey) {}
  DECLARE_IUNKNOWN

  HRESULT Serialize(CQXArchive* archive) override { return settings.Serialize(archive); }
  STDMETHODIMP get_FilterName(BSTR* out) override {
    if (!name) return CKWAVCmnImp::get_FilterName(out);
    *out = SysAllocString(name);
    return S_OK;
  }

  STDMETHODIMP get_InputPinsCount(LONG*) override { return E_POINTER; }
  STDMETHODIMP get_OutputPinsCount(LONG*) override { return E_POINTER; }
  STDMETHODIMP get_InputPinName(LONG, BSTR*) override { return E_POINTER; }
  STDMETHODIMP get_OutputPinName(LONG, BSTR*) override { return E_POINTER; }
  STDMETHODIMP get_IsVORNInputPinConnected(LONG, VARIANT_BOOL*) override { return E_POINTER; }
  STDMETHODIMP get_IsVORNOutputPinConnected(LONG, VARIANT_BOOL*) override { return E_POINTER; }
  STDMETHODIMP get_InputPinStreamType(LONG, LONG*) override { return E_POINTER; }
  // Depends on the pin, so that a caller can tell that its argument arrived: pin 7 gives 107.
  STDMETHODIMP get_OutputPinStreamType(LONG pin, LONG* type) override {
    *type = 100 + pin;
    return S_OK;
  }

  NumberSettings settings{3, 1};
  // Borrowed, so the string must outlive the filter's use of it.
  const WCHAR* name = nullptr;
};

// The second way in which applications ask a filter for a service.
#pragma once

#include "platform/platform.h"

// The caller's description of what it wants. Only the method that names the service is ever called;
// the others hold their places.
struct IServiceRequest : IUnknown {
  virtual void STDMETHODCALLTYPE Slot3() {}
  virtual void STDMETHODCALLTYPE Slot4() {}
  virtual void STDMETHODCALLTYPE Slot5() {}
  virtual void STDMETHODCALLTYPE Slot6() {}
  virtual void STDMETHODCALLTYPE Slot7() {}
  virtual void STDMETHODCALLTYPE Slot8() {}
  virtual void STDMETHODCALLTYPE Slot9() {}
  virtual void STDMETHODCALLTYPE Slot10() {}
  virtual void STDMETHODCALLTYPE Slot11() {}
  virtual void STDMETHODCALLTYPE Slot12() {}
  virtual void STDMETHODCALLTYPE Slot13() {}
  virtual void STDMETHODCALLTYPE Slot14() {}
  virtual void STDMETHODCALLTYPE Slot15() {}
  virtual void STDMETHODCALLTYPE Slot16() {}
  virtual void STDMETHODCALLTYPE Slot17() {}
  virtual HRESULT STDMETHODCALLTYPE GetServiceId(GUID* service) = 0;
};

struct IServiceProvider2 : IUnknown {
  // The filter does not serve these. On 32-bit Windows it must still take their arguments off the
  // stack, so the counts matter.
  virtual HRESULT STDMETHODCALLTYPE Slot3(void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE Slot4(void*, void*, void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE Slot5(void*, void*, void*, void*, void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE Slot6(void*, void*, void*, void*, void*, void*, void*,
                                          void*) = 0;
  // Answers the service as a VT_UNKNOWN.
  virtual HRESULT STDMETHODCALLTYPE GetService(IServiceRequest* request, VARIANT* service) = 0;
};
DEFINE_INTERFACE_ID(IServiceProvider2, "8F10F540-7F5D-3F37-8D79-1E0AEB074AA0")

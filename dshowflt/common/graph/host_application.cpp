#include "common/graph/host_application.h"

#include "common/com_ptr.h"
#include "common/result.h"

HRESULT QueryServiceFromSite(IUnknown* object, REFGUID service, REFIID riid, void** result) {
  ComPtr<IObjectWithSite> sited;
  RETURN_IF_FAILED(sited.QueryFrom(object));
  ComPtr<IServiceProvider> provider;
  if (FAILED(sited->GetSite(IID_IServiceProvider, provider.PutVoid())) || !provider) {
    RETURN_IF_FAILED(provider.QueryFrom(object));
  }
  return provider->QueryService(service, riid, result);
}

void PumpAppMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, kAppMessage, kAppMessage, PM_REMOVE)) {
    // WM_QUIT passes every filter, and the application's own loop must still see it.
    if (message.message == WM_QUIT) return PostQuitMessage(static_cast<int>(message.wParam));
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

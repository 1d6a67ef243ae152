// The entry points of VKIsoMux.dll.

#include "baseclasses/server_registration.h"
#include "common/module_handle.h"
#include "common/trace_log_link.h"
#include "isomux/automation/interfaces.h"
#include "isomux/shell/module_classes.h"
#include "isomux/shell/registration_guards.h"
#include "isomux/shell/type_library_registration.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void* /*reserved*/) {
  if (reason == DLL_PROCESS_ATTACH) g_moduleHandle = module;
  return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** object) {
  return CClassFactory::GetClassObject(ModuleClasses(), clsid, riid, object);
}

STDAPI DllCanUnloadNow() {
  if (CClassFactory::IsLocked() || CUnknown::LiveObjects() > 0) return S_FALSE;
  TraceLogLink::OfModule().Release();
  return S_OK;
}

// The filter works without a registered type library, so neither of these fails for its sake.

STDAPI DllRegisterServer() {
  if (!RegisterGuard(g_moduleHandle, CLSID_VKIsoMux)) return S_OK;
  RegisterModuleTypeLibrary(g_moduleHandle, /*showMessages=*/true);
  return AMovieDllRegisterServer2(g_moduleHandle, ModuleClasses(), /*add=*/true);
}

STDAPI DllUnregisterServer() {
  if (!UnregisterGuard(g_moduleHandle, CLSID_VKIsoMux)) return S_OK;
  UnregisterModuleTypeLibrary(g_moduleHandle);
  return AMovieDllRegisterServer2(g_moduleHandle, ModuleClasses(), /*add=*/false);
}

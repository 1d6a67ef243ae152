#include "common/com_ptr.h"
#include "common/module_handle.h"
#include "isomux/automation/type_library.h"

HRESULT LoadModuleTypeInfo(REFIID interfaceId, ITypeInfo** info) {
  constexpr DWORD kLongestPath = 32768;
  *info = nullptr;
  return CatchOutOfMemory([&] {
    WideString path(kLongestPath, 0);
    if (!GetModuleFileNameW(g_moduleHandle, path.data(), kLongestPath)) {
      return FailureFromLastError();
    }
    ComPtr<ITypeLib> library;
    RETURN_IF_FAILED(LoadTypeLib(path.c_str(), library.Put()));
    return library->GetTypeInfoOfGuid(interfaceId, info);
  });
}

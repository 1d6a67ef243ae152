/*
 * Finds the module's own file, loads the type library it carries and looks up one interface there
 * by identifier.
 */
#include "common/com_ptr.h"
#include "common/module_handle.h"
#include "common/module_path.h"
#include "isomux/automation/type_library.h"

HRESULT LoadModuleTypeInfo(REFIID interfaceId, ITypeInfo** info) {
  *info = nullptr;
  WideString path;
  RETURN_IF_FAILED(GetModulePath(g_moduleHandle, &path));
  ComPtr<ITypeLib> library;
  RETURN_IF_FAILED(LoadTypeLib(path.c_str(), library.Put()));
  return library->GetTypeInfoOfGuid(interfaceId, info);
}

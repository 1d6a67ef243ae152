/*
 * Answers each request for a type description with null and a load failure.
 */
#include "isomux/automation/type_library.h"

HRESULT LoadModuleTypeInfo(REFIID /*interfaceId*/, ITypeInfo** info) {
  *info = nullptr;
  return TYPE_E_CANTLOADLIBRARY;
}

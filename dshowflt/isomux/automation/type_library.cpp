#include "isomux/automation/type_library.h"

#include "common/com_ptr.h"
#include "common/result.h"

CTypeInfoCache::~CTypeInfoCache() {
  if (ITypeInfo* info = m_info) info->Release();
}

HRESULT CTypeInfoCache::Get(ITypeInfo** info) {
  ITypeInfo* cached = m_info;
  if (!cached) {
    ComPtr<ITypeInfo> loaded;
    RETURN_IF_FAILED(LoadModuleTypeInfo(m_interfaceId, loaded.Put()));
    // A thread that loses the race drops its own and takes the winner's.
    if (m_info.compare_exchange_strong(cached, loaded.Get())) cached = loaded.Detach();
  }
  *info = ComPtr(cached).Detach();
  return S_OK;
}

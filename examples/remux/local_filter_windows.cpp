// VKIsoMux.dll beside the program. It stays loaded until the process ends.

#include <filesystem>

#include "isomux/automation/interfaces.h"
#include "remux/local_filter.h"

namespace {

std::filesystem::path ProgramPath() {
  WideString path(32768, 0);  // the longest that Windows has
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return path;
}

}  // namespace

ComPtr<IClassFactory> GetLocalFilterFactory() {
  const HMODULE module = LoadLibraryW(ProgramPath().replace_filename("VKIsoMux.dll").c_str());
  if (!module) return nullptr;
  const auto getClassObject = reinterpret_cast<LPFNGETCLASSOBJECT>(
      reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
  ComPtr<IClassFactory> factory;
  if (getClassObject) getClassObject(CLSID_VKIsoMux, IID_IClassFactory, factory.PutVoid());
  return factory;
}

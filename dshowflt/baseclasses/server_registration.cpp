#include "baseclasses/server_registration.h"

#include "common/guid_text.h"
#include "common/module_path.h"
#include "common/registry_key.h"
#include "platform/format_text.h"

namespace {

constexpr char kServerKey[] = "InprocServer32";

// The path of a class's key below HKEY_CLASSES_ROOT.
struct ClassKeyPath {
  explicit ClassKeyPath(REFCLSID clsid) {
    char id[kGuidTextSize];
    GuidToText(id, clsid);
    FormatText(text, "CLSID\\%s", id);
  }

  char text[sizeof "CLSID" + kGuidTextSize];
};

// COM for as long as it lives. A thread that is in an apartment already stays in it.
class ComSession {
 public:
  ComSession() = default;
  ComSession(const ComSession&) = delete;
  ~ComSession() {
    if (SUCCEEDED(m_result)) CoUninitialize();
  }

 private:
  const HRESULT m_result = CoInitialize(nullptr);
};

// Wide, because the ANSI code page cannot spell every path.
HRESULT WriteDefaultValue(const RegistryKey& key, const WCHAR* text) {
  const DWORD size = (lstrlenW(text) + 1) * sizeof(WCHAR);
  return HRESULT_FROM_WIN32(
      RegSetValueExW(key.Get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), size));
}

HRESULT Register(const CFactoryTemplate& served, const WCHAR* path, IFilterMapper2* mapper) {
  RegistryKey classKey, serverKey;
  RETURN_IF_FAILED(classKey.Create(HKEY_CLASSES_ROOT, ClassKeyPath(*served.clsid).text));
  RETURN_IF_FAILED(WriteDefaultValue(classKey, served.name));
  RETURN_IF_FAILED(serverKey.Create(classKey.Get(), kServerKey));
  RETURN_IF_FAILED(WriteDefaultValue(serverKey, path));
  RETURN_IF_FAILED(WriteRegistryText(serverKey.Get(), "ThreadingModel", "Both"));
  if (!served.filter) return S_OK;
  return RegisterFilterIn(mapper, CLSID_LegacyAmFilterCategory, nullptr, *served.filter);
}

HRESULT UnlessMissing(HRESULT hr) {
  return hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) ? S_OK : hr;
}

HRESULT Unregister(const CFactoryTemplate& served, IFilterMapper2* mapper) {
  if (served.filter) {
    RETURN_IF_FAILED(UnlessMissing(
        mapper->UnregisterFilter(&CLSID_LegacyAmFilterCategory, nullptr, *served.filter->clsid)));
  }
  return UnlessMissing(DeleteKeyRecursive(HKEY_CLASSES_ROOT, ClassKeyPath(*served.clsid).text));
}

}  // namespace

HRESULT AMovieDllRegisterServer2(HMODULE module, std::span<const CFactoryTemplate> classes,
                                 bool add) {
  WideString path;
  RETURN_IF_FAILED(GetModulePath(module, &path));
  const ComSession com;
  ComPtr<IFilterMapper2> mapper;
  RETURN_IF_FAILED(mapper.CreateInstance(CLSID_FilterMapper2));
  for (const CFactoryTemplate& served : classes) {
    RETURN_IF_FAILED(add ? Register(served, path.c_str(), mapper.Get())
                         : Unregister(served, mapper.Get()));
  }
  return S_OK;
}

HRESULT RegisterFilterIn(IFilterMapper2* mapper, REFCLSID category, const WCHAR* instance,
                         const AMOVIESETUP_FILTER& filter) {
  REGFILTER2 data{};
  data.dwVersion = 1;
  data.dwMerit = filter.merit;
  data.cPins = static_cast<ULONG>(filter.pins.size());
  data.rgPins = filter.pins.data();
  return mapper->RegisterFilter(*filter.clsid, filter.name, nullptr, &category, instance, &data);
}

HRESULT GetRegisteredServer(REFCLSID clsid, WideString* path) {
  RegistryKey classKey, serverKey;
  RETURN_IF_FAILED(classKey.Open(HKEY_CLASSES_ROOT, ClassKeyPath(clsid).text));
  RETURN_IF_FAILED(serverKey.Open(classKey.Get(), kServerKey));
  return CatchOutOfMemory([&] {
    path->assign(kLongestPath, 0);
    DWORD size = kLongestPath * sizeof(WCHAR);
    const LSTATUS status = RegGetValueW(serverKey.Get(), nullptr, nullptr, RRF_RT_REG_SZ, nullptr,
                                        path->data(), &size);
    path->resize(lstrlenW(path->c_str()));
    return HRESULT_FROM_WIN32(status);
  });
}

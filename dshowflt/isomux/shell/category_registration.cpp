#include "isomux/shell/category_registration.h"

#include "baseclasses/server_registration.h"
#include "common/guid_text.h"
#include "common/registry_key.h"
#include "isomux/mux.h"
#include "isomux/shell/module_classes.h"

namespace {

struct Category {
  DWORD flag;
  CLSID id;
  const WCHAR* description;
};

constexpr Category kCaptureCategories[] = {
    {kAudioCategory, GuidLiteral("E2B7DFB1-38C5-11D5-91F6-00104BDB8FF9"),
     L"QXMM Audio Capture Device"},
    {kVideoCategory, GuidLiteral("E2B7DFB2-38C5-11D5-91F6-00104BDB8FF9"),
     L"QXMM Video Capture Device"},
};

constexpr Category kProcessorCategories[] = {
    {kAudioCategory, GuidLiteral("5FFE757A-509A-477E-A1F1-68812010A6DD"), L"QXMM Audio Processors"},
    {kVideoCategory, GuidLiteral("E526D606-22E7-494C-B81E-AC0A94BFE603"), L"QXMM Video Processors"},
};

HRESULT RegisterInCategories(std::span<const Category> categories, DWORD flags) {
  if (flags == 0) return S_OK;
  ComPtr<IFilterMapper2> mapper;
  RETURN_IF_FAILED(mapper.CreateInstance(CLSID_FilterMapper2));
  for (const Category& category : categories) {
    if (!(flags & category.flag)) continue;
    RETURN_IF_FAILED(RegisterInCategory(mapper.Get(), category.id, category.description,
                                        ModuleClasses().front()));
  }
  return S_OK;
}

HRESULT UnregisterFromCategories(std::span<const Category> categories, DWORD flags) {
  if (flags == 0) return S_OK;
  if (ComPtr<IFilterMapper2> mapper; SUCCEEDED(mapper.CreateInstance(CLSID_FilterMapper2))) {
    for (const Category& category : categories) {
      if (flags & category.flag) mapper->UnregisterFilter(&category.id, nullptr, CLSID_VKIsoMux);
    }
  }
  DeleteKeyRecursive(HKEY_CURRENT_USER, kSettingsKey);
  return S_OK;
}

HRESULT WriteProgId(const char* progId, REFCLSID clsid) {
  CBuffer description;
  RETURN_IF_FAILED(
      description.Format("%.*s Class", static_cast<int>(strcspn(progId, ".")), progId));
  char id[kGuidTextSize];
  GuidToText(id, clsid);

  RegistryKey key, classKey;
  RETURN_IF_FAILED(key.Create(HKEY_CLASSES_ROOT, progId, KEY_ALL_ACCESS));
  RETURN_IF_FAILED(WriteRegistryText(key.Get(), nullptr, description.Text()));
  RETURN_IF_FAILED(classKey.Create(key.Get(), "CLSID"));
  return WriteRegistryText(classKey.Get(), nullptr, id);
}

}  // namespace

HRESULT RegisterInCategory(IFilterMapper2* mapper, REFCLSID category, const WCHAR* description,
                           const CFactoryTemplate& served) {
  RETURN_IF_FAILED(mapper->CreateCategory(category, MERIT_DO_NOT_USE, description));
  WCHAR instance[kGuidTextSize];
  StringFromGUID2(*served.clsid, instance, kGuidTextSize);
  return RegisterFilterIn(mapper, category, instance,
                          {served.clsid, served.name, MERIT_DO_NOT_USE, {}});
}

HRESULT RegisterInCaptureCategories(DWORD flags) {
  return RegisterInCategories(kCaptureCategories, flags);
}

HRESULT RegisterInProcessorCategories(DWORD flags) {
  return RegisterInCategories(kProcessorCategories, flags);
}

HRESULT UnregisterFromCaptureCategories(DWORD flags) {
  return UnregisterFromCategories(kCaptureCategories, flags);
}

HRESULT UnregisterFromProcessorCategories(DWORD flags) {
  return UnregisterFromCategories(kProcessorCategories, flags);
}

HRESULT RegisterVideoCompressor(const AMOVIESETUP_FILTER& filter) {
  ComPtr<IFilterMapper2> mapper;
  RETURN_IF_FAILED(mapper.CreateInstance(CLSID_FilterMapper2));
  return RegisterFilterIn(mapper.Get(), CLSID_VideoCompressorCategory, filter.name, filter);
}

HRESULT UnregisterVideoCompressor(const AMOVIESETUP_FILTER& filter) {
  ComPtr<IFilterMapper2> mapper;
  RETURN_IF_FAILED(mapper.CreateInstance(CLSID_FilterMapper2));
  return mapper->UnregisterFilter(&CLSID_VideoCompressorCategory, filter.name, *filter.clsid);
}

LSTATUS RegisterProgId(const char* progId, REFCLSID clsid) {
  return HRESULT_CODE(WriteProgId(progId, clsid));
}

HRESULT DeleteClassesRootKey(const char* path) {
  return DeleteKeyRecursive(HKEY_CLASSES_ROOT, path);
}

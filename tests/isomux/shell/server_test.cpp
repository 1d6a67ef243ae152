// The module as a COM server: registration, class objects and unloading.

#include "isomux/shell/built_module.h"
#include "support/registry_sandbox.h"

namespace {

const std::string kFilter = "{990D1978-E48D-43AF-B12D-24A7456EC89F}";
const std::string kListing = "CLSID\\{083863F1-70DE-11D0-BD40-00A0C911CE86}\\Instance\\" + kFilter;
const std::string kTypeLibrary = "TypeLib\\{E2B7DF22-38C5-11D5-91F6-00104BDB8FF9}\\1.0";

std::string ClassesText(const std::string& path, const char* name = nullptr) {
  return RegistryText(HKEY_CLASSES_ROOT, path, name);
}

std::string Server() { return ClassesText("CLSID\\" + kFilter + "\\InprocServer32"); }
// A module registers its type library under the platform of its own width.
std::string TypeLibraryFile() {
  return ClassesText(kTypeLibrary + (sizeof(void*) == 8 ? "\\409\\win64" : "\\409\\win32"));
}

void NameAsServer(const std::string& path) {
  RegistryKey key;
  ASSERT_EQ(key.Create(HKEY_CLASSES_ROOT, ("CLSID\\" + kFilter + "\\InprocServer32").c_str()),
            S_OK);
  ASSERT_EQ(WriteRegistryText(key.Get(), nullptr, path.c_str()), S_OK);
}

// The merit and the number of pins, from the data that the filter mapper keeps.
std::pair<DWORD, DWORD> ListedMeritAndPins() {
  RegistryKey key;
  DWORD data[16] = {}, size = sizeof data;
  key.Open(HKEY_CLASSES_ROOT, kListing.c_str());
  RegQueryValueExA(key.Get(), "FilterData", nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size);
  return {data[1], data[2]};
}

TEST(Registration, Regsvr32AddsEveryClassAndTakesEverythingAwayAgain) {
  const std::pair<std::string, const char*> classes[] = {
      {kFilter, "VORN ISO Multiplexer"},
      {"{E2B7DF81-38C5-11D5-91F6-00104BDB8FF9}", "VORN ISO Multiplexer Settings"},
      {"{E2B7DF82-38C5-11D5-91F6-00104BDB8FF9}", "VORN ISO Multiplexer About"}};
  const std::string dll = BuiltFile("VKIsoMux.dll");

  ASSERT_EQ(Regsvr32("", dll), 0u);
  for (const auto& [id, name] : classes) {
    EXPECT_EQ(ClassesText("CLSID\\" + id), name);
    EXPECT_EQ(ClassesText("CLSID\\" + id + "\\InprocServer32"), dll);
    EXPECT_EQ(ClassesText("CLSID\\" + id + "\\InprocServer32", "ThreadingModel"), "Both");
  }
  EXPECT_EQ(ClassesText(kListing, "FriendlyName"), "VORN ISO Multiplexer");
  EXPECT_EQ(ListedMeritAndPins(), (std::pair<DWORD, DWORD>{0x00200000, 0}));
  EXPECT_EQ(TypeLibraryFile(), dll);

  ASSERT_EQ(Regsvr32("/u", dll), 0u);
  for (const auto& [id, name] : classes) EXPECT_EQ(ClassesText("CLSID\\" + id), "(none)");
  EXPECT_EQ(ClassesText(kListing, "FriendlyName"), "(none)");
  EXPECT_EQ(ClassesText(kTypeLibrary), "(none)");
  EXPECT_EQ(Regsvr32("/u", dll), 0u) << "with nothing left to remove";
}

TEST(Registration, YieldsOnlyToANewerCopyAndNeverRemovesAnother) {
  const struct {
    DWORD high, low;
    bool stays;
  } others[] = {{0x10000, 531, true},  {0x10001, 0, true},    {0x80000000, 0, true},
                {0x10000, 530, false}, {0x10000, 529, false}, {0x0FFFF, 999, false}};
  const LoadedModule ours;
  for (const auto& other : others) {
    SCOPED_TRACE(testing::Message() << other.high << " " << other.low);
    const std::string copy = CopyOfModule(other.high, other.low);
    ASSERT_EQ(Regsvr32("", copy), 0u);

    EXPECT_EQ(ours.Call("DllUnregisterServer"), S_OK);
    EXPECT_EQ(Server(), copy);
    EXPECT_EQ(TypeLibraryFile(), copy);

    EXPECT_EQ(ours.Call("DllRegisterServer"), S_OK);
    EXPECT_EQ(Server(), other.stays ? copy : ours.Directory() + "\\VKIsoMux.dll");
    EXPECT_EQ(TypeLibraryFile(), Server());

    // A copy that has been deleted has no say.
    ASSERT_TRUE(DeleteFileA(copy.c_str()));
    EXPECT_EQ(ours.Call("DllUnregisterServer"), S_OK);
    ASSERT_EQ(Server(), "(none)");
  }
}

TEST(Registration, TakesOverFromAMissingFileAndKnowsItselfInAnyLetterCase) {
  const LoadedModule ours;
  NameAsServer("C:\\gone\\VKIsoMux.dll");
  EXPECT_EQ(ours.Call("DllRegisterServer"), S_OK);
  EXPECT_EQ(Server(), ours.Directory() + "\\VKIsoMux.dll");

  NameAsServer(ours.Directory() + "\\vkisomux.DLL");
  EXPECT_EQ(ours.Call("DllUnregisterServer"), S_OK);
  EXPECT_EQ(Server(), "(none)");
}

std::string g_message;

HRESULT WINAPI RefuseTypeLibrary(ITypeLib*, LPCOLESTR, LPCOLESTR) { return TYPE_E_REGISTRYACCESS; }

int WINAPI NoteMessage(HWND, LPCSTR text, LPCSTR /*caption*/, UINT) {
  g_message = text;
  return IDOK;
}

TEST(Registration, GoesOnWithoutTheTypeLibraryAndSaysSo) {
  const LoadedModule ours;
  ours.Divert("RegisterTypeLib", reinterpret_cast<void*>(RefuseTypeLibrary));
  ours.Divert("MessageBoxA", reinterpret_cast<void*>(NoteMessage));
  EXPECT_EQ(ours.Call("DllRegisterServer"), S_OK);
  EXPECT_EQ(g_message, "Failed to register type library: " + Server());
  EXPECT_EQ(ours.Call("DllUnregisterServer"), S_OK);
  EXPECT_EQ(Server(), "(none)");
}

TEST(Server, StaysLoadedWhileAnythingOfItIsAliveOrLocked) {
  const LoadedModule module;
  for (const CLSID& clsid : {CLSID_VKIsoMux, CLSID_VKIsoMuxSettingsPage, CLSID_VKIsoMuxAboutPage}) {
    EXPECT_EQ(module.Call("DllCanUnloadNow"), S_OK);
    const auto object = module.Create<IUnknown>(clsid);
    EXPECT_EQ(module.Call("DllCanUnloadNow"), S_FALSE);
  }
  {
    ComPtr<IEnumPins> pins;
    ASSERT_EQ(module.Create<IBaseFilter>(CLSID_VKIsoMux)->EnumPins(pins.Put()), S_OK);
    EXPECT_EQ(module.Call("DllCanUnloadNow"), S_FALSE);
  }
  module.Factory(CLSID_VKIsoMux)->LockServer(TRUE);
  EXPECT_EQ(module.Call("DllCanUnloadNow"), S_FALSE);
  module.Factory(CLSID_VKIsoMuxAboutPage)->LockServer(FALSE);
  EXPECT_EQ(module.Call("DllCanUnloadNow"), S_OK);
}

TEST(Server, RefusesWhatItDoesNotServeAndLeaksNothingOverIt) {
  const LoadedModule module;
  void* object = &object;
  EXPECT_EQ(module.GetClassObject(CLSID_VKIsoMuxSettingsPage, IID_IDispatch, &object),
            E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(module.GetClassObject(CLSID_FileWriter, IID_IClassFactory, &object),
            CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(module.Factory(CLSID_VKIsoMux)->CreateInstance(nullptr, IID_IPropertyPage, &object),
            E_NOINTERFACE);
}

TEST(Server, LetsTheFilterBeAggregatedThroughIUnknownOnly) {
  const LoadedModule module;
  const auto outer = module.Create<IUnknown>(CLSID_VKIsoMuxAboutPage);
  const auto factory = module.Factory(CLSID_VKIsoMux);
  ComPtr<IUnknown> inner;
  EXPECT_EQ(factory->CreateInstance(outer.Get(), IID_IBaseFilter, inner.PutVoid()),
            CLASS_E_NOAGGREGATION);
  ASSERT_EQ(factory->CreateInstance(outer.Get(), IID_IUnknown, inner.PutVoid()), S_OK);
  EXPECT_EQ(ComQuery<IUnknown>(ComQuery<IVKIsoMux>(inner.Get()).Get()).Get(), outer.Get());
}

}  // namespace

#include "isomux/shell/built_module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "common/unique_handle.h"
#include "support/scratch.h"

std::string WindowsPath(std::string path) {
  std::ranges::replace(path, '/', '\\');
  return "Z:" + path;
}

std::string BuiltFile(const std::string& name) { return WindowsPath(BIN_DIRECTORY "/" + name); }

ProgramResult RunProgram(std::string commandLine) {
  const std::string outputPath = ScratchPath("output.txt");
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  const UniqueHandle output(CreateFileA(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                        &inherited, CREATE_NEW, 0, nullptr));
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = startup.hStdError = output.Get();
  PROCESS_INFORMATION started{};
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, DETACHED_PROCESS,
                      nullptr, nullptr, &startup, &started)) {
    throw std::runtime_error("cannot run " + commandLine);
  }
  const UniqueHandle process(started.hProcess), thread(started.hThread);
  if (WaitForSingleObject(process.Get(), 120'000) != WAIT_OBJECT_0) {
    TerminateProcess(process.Get(), 1);
    throw std::runtime_error("does not end: " + commandLine);
  }
  ProgramResult result{0, ToText(LoadFile(outputPath))};
  GetExitCodeProcess(process.Get(), &result.status);
  std::erase(result.output, '\r');
  return result;
}

DWORD Regsvr32(const std::string& options, const std::string& path) {
  return RunProgram("regsvr32 /s " + options + " \"" + path + "\"").status;
}

std::string CopyOfModule(DWORD versionHigh, DWORD versionLow) {
  Bytes file = LoadFile(BuiltFile("VKIsoMux.dll"));
  const Bytes signature = Hex("BD04EFFE 00000100");  // of VS_FIXEDFILEINFO
  const auto found = std::ranges::search(file, signature);
  if (found.empty()) throw std::runtime_error("the module has no version");
  const DWORD version[] = {versionHigh, versionLow};
  std::memcpy(&*found.end(), version, sizeof version);

  const std::string directory = WindowsPath(ScratchPath("copy"));
  CreateDirectoryA(directory.c_str(), nullptr);
  SaveFile(directory + "\\VKIsoMux.dll", file);
  return directory + "\\VKIsoMux.dll";
}

LoadedModule::LoadedModule() : m_module(LoadLibraryA(m_path.c_str())) {
  if (!m_module) throw std::runtime_error("cannot load " + m_path);
}

LoadedModule::~LoadedModule() {
  EXPECT_EQ(Call("DllCanUnloadNow"), S_OK);
  FreeLibrary(m_module);
  EXPECT_EQ(GetModuleHandleA(m_path.c_str()), nullptr);
}

void* LoadedModule::Export(const char* name) const {
  return reinterpret_cast<void*>(GetProcAddress(m_module, name));
}

HRESULT LoadedModule::Call(const char* entryPoint) const {
  return reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(Export(entryPoint))();
}

HRESULT LoadedModule::GetClassObject(REFCLSID clsid, REFIID riid, void** object) const {
  return reinterpret_cast<LPFNGETCLASSOBJECT>(Export("DllGetClassObject"))(clsid, riid, object);
}

ComPtr<IClassFactory> LoadedModule::Factory(REFCLSID clsid) const {
  ComPtr<IClassFactory> factory;
  GetClassObject(clsid, IID_IClassFactory, factory.PutVoid());
  if (!factory) throw std::runtime_error("the module does not serve the class");
  return factory;
}

void LoadedModule::Divert(std::string_view import, void* standIn) const {
  BYTE* const base = reinterpret_cast<BYTE*>(m_module);
  const auto* headers = reinterpret_cast<IMAGE_NT_HEADERS*>(
      base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const auto* library = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(
      base + headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress);
  for (; library->Name; ++library) {
    const auto* name = reinterpret_cast<ULONG_PTR*>(base + library->OriginalFirstThunk);
    for (auto* slot = reinterpret_cast<void**>(base + library->FirstThunk); *name; ++name, ++slot) {
      if (IMAGE_SNAP_BY_ORDINAL(*name)) continue;
      if (import != reinterpret_cast<char*>(base + *name + sizeof(WORD))) continue;
      DWORD protection = 0;
      VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
      *slot = standIn;
      return;
    }
  }
  throw std::runtime_error("the module does not import " + std::string(import));
}

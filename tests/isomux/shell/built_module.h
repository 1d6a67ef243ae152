// VKIsoMux.dll and the programs beside it, as the build made them.
#pragma once

#include <string>

#include "common/com_ptr.h"
#include "isomux/automation/interfaces.h"

inline constexpr char kFilterSettingsKey[] =
    "SOFTWARE\\VORN Technologies, Inc.\\DShow\\Filters\\VKIsoMux";

// The Windows path of a file of the build's, and of one that is known by its Linux path.
std::string BuiltFile(const std::string& name);
std::string WindowsPath(std::string path);

struct ProgramResult {
  DWORD status;
  std::string output;  // of both streams, with plain line feeds
};
ProgramResult RunProgram(std::string commandLine);

// Answers its exit status.
DWORD Regsvr32(const std::string& options, const std::string& path);

// The path of a new copy of the DLL, alone in a directory, that claims this file version.
std::string CopyOfModule(DWORD versionHigh = MAKELONG(0, 1), DWORD versionLow = 530);

// A copy of the DLL, loaded without COM's help and unloaded again.
class LoadedModule {
 public:
  LoadedModule();
  // Expects that nothing of the module is left alive.
  ~LoadedModule();

  std::string Directory() const { return m_path.substr(0, m_path.rfind('\\')); }

  HRESULT Call(const char* entryPoint) const;
  HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** object) const;
  ComPtr<IClassFactory> Factory(REFCLSID clsid) const;

  template <class Interface>
  ComPtr<Interface> Create(REFCLSID clsid) const {
    ComPtr<Interface> object;
    if (FAILED(
            Factory(clsid)->CreateInstance(nullptr, InterfaceId<Interface>(), object.PutVoid()))) {
      throw std::runtime_error("cannot create the object");
    }
    return object;
  }

  // Sends the module's calls of a function of the system to a stand-in.
  void Divert(std::string_view import, void* standIn) const;

 private:
  void* Export(const char* name) const;

  const std::string m_path = CopyOfModule();
  const HMODULE m_module;
};

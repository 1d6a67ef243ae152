/*
 * Tells whether the registry calls this Windows a server, and sorts its version number into a
 * small class. OsVersionClass works on the given record alone; GetOsVersionClass fetches the
 * record of the running system and answers 0 when that fails.
 */
#include "common/windows_version.h"

#include <cstring>

#include "common/registry_key.h"
#include "common/result.h"

HRESULT IsServerInstallation(bool* isServer) {
  *isServer = false;
  RegistryKey key;
  RETURN_IF_FAILED(key.Open(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"));
  CBuffer installationType;
  RETURN_IF_FAILED(ReadRegistryText(key.Get(), "InstallationType", &installationType));
  *isServer = _stricmp(installationType.Text(), "server") == 0;
  return S_OK;
}

int OsVersionClass(const OSVERSIONINFOEXA& version) {
  const DWORD major = version.dwMajorVersion, minor = version.dwMinorVersion;
  if (major == 10) return 7;
  // 6.2 gives 3 + 2 = 5; 6.0 is left out and ends as 0.
  if (major == 6 && minor >= 1 && minor <= 3) return 3 + static_cast<int>(minor);
  // 5.2 is both the 64-bit edition of XP and a server.
  const bool isXp =
      major == 5 && (minor == 1 || (minor == 2 && version.wProductType == VER_NT_WORKSTATION));
  return isXp ? 1 : 0;
}

int GetOsVersionClass() {
  OSVERSIONINFOEXA version{};
  // GetVersionExA tells the extended record from the short one by this size and fails without it.
  version.dwOSVersionInfoSize = sizeof version;
  return GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&version)) ? OsVersionClass(version) : 0;
}

#pragma once

#include <string>
#include <vector>

#include "common/registry_key.h"

// Windows only. While it lives, these roots are empty keys of the process's own. COM does not look
// at them, and goes on finding the classes of the system.
class RegistrySandbox {
 public:
  explicit RegistrySandbox(std::vector<HKEY> roots = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER,
                                                      HKEY_LOCAL_MACHINE});
  ~RegistrySandbox();

  // From now on nothing can be written below them.
  void Break();

 private:
  const std::vector<HKEY> m_roots;
  const std::string m_name = "VKIsoMuxTest" + std::to_string(GetCurrentProcessId());
  RegistryKey m_software;
};

// A text value, or "(none)". A null name is the key's default value.
std::string RegistryText(HKEY root, const std::string& path, const char* name = nullptr);

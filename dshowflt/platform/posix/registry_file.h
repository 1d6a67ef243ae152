// The file behind the registry: vkisomux/registry under $XDG_CONFIG_HOME, or else under ~/.config.
// It is text, in which %XX stands for any byte. Lines of neither form below are passed over.
//
//   [HKEY_CURRENT_USER\SOFTWARE\Example]
//   Name=1:text%00
//
// Both functions answer a Win32 code, and throw std::bad_alloc.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/platform.h"

// Names are the same whatever the case of their ASCII letters.
struct RegistryNameOrder {
  bool operator()(const std::string& a, const std::string& b) const;
};

struct RegistryValue {
  DWORD type;
  std::string data;
};
using RegistryValues = std::map<std::string, RegistryValue, RegistryNameOrder>;
// Every key, by its path from the name of its root on.
using RegistryKeys = std::map<std::string, RegistryValues, RegistryNameOrder>;

// A missing file holds no keys.
LSTATUS LoadRegistryFile(RegistryKeys* keys);

// Loads the keys and, when `change` succeeds on them, replaces the file in one step. Other writers
// wait meanwhile, so that no change is lost.
LSTATUS ChangeRegistryFile(const std::function<LSTATUS(RegistryKeys&)>& change);

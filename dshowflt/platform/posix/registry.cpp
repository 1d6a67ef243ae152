#include <strings.h>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "platform/posix/registry_file.h"

struct OpenRegistryKey {
  std::string path;
};

namespace {

const char* RootName(HKEY key) {
  if (key == HKEY_CLASSES_ROOT) return "HKEY_CLASSES_ROOT";
  if (key == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
  return key == HKEY_LOCAL_MACHINE ? "HKEY_LOCAL_MACHINE" : nullptr;
}

bool IsRootPath(const std::string& path) { return path.find('\\') == path.npos; }

// Runs an operation on the full path of a key, or of one below it.
template <class Operation>
LSTATUS WithPath(HKEY key, const char* below, Operation operation) try {
  if (!key) return ERROR_INVALID_HANDLE;
  if (below && *below == '\\') return ERROR_BAD_PATHNAME;
  std::string path = RootName(key) ? RootName(key) : key->path;
  path += '\\';
  for (const char c : std::string_view(below ? below : "")) {
    if (c != '\\' || path.back() != '\\') path += c;
  }
  if (path.back() == '\\') path.pop_back();
  return operation(path);
} catch (const std::bad_alloc&) {
  return ERROR_OUTOFMEMORY;
}

// Null when there is no such key. The roots always exist.
RegistryValues* FindKey(RegistryKeys& keys, const std::string& path) {
  return IsRootPath(path) || keys.contains(path) ? &keys[path] : nullptr;
}

std::vector<std::string> SubKeyNames(const RegistryKeys& keys, const std::string& path) {
  const std::string prefix = path + '\\';
  std::vector<std::string> names;
  for (auto key = keys.lower_bound(prefix); key != keys.end(); ++key) {
    if (strncasecmp(key->first.c_str(), prefix.c_str(), prefix.size()) != 0) break;
    std::string name = key->first.substr(prefix.size());
    if (name.find('\\') == name.npos) names.push_back(std::move(name));
  }
  return names;
}

// Adds a key and those above it, and answers whether it is new.
bool AddKey(RegistryKeys& keys, const std::string& path) {
  bool added = false;
  for (size_t end = path.find('\\'); end != path.npos;) {
    end = path.find('\\', end + 1);
    added = keys.try_emplace(path.substr(0, end)).second;
  }
  return added;
}

}  // namespace

LSTATUS RegOpenKeyExA(HKEY parent, const char* path, DWORD /*options*/, REGSAM /*access*/,
                      HKEY* key) {
  *key = nullptr;
  return WithPath(parent, path, [&](const std::string& fullPath) {
    RegistryKeys keys;
    if (const LSTATUS error = LoadRegistryFile(&keys)) return error;
    if (!FindKey(keys, fullPath)) return ERROR_FILE_NOT_FOUND;
    *key = new OpenRegistryKey{fullPath};
    return ERROR_SUCCESS;
  });
}

LSTATUS RegCreateKeyExA(HKEY parent, const char* path, DWORD /*reserved*/, char* /*keyClass*/,
                        DWORD options, REGSAM access, void* /*security*/, HKEY* key,
                        DWORD* disposition) {
  if (disposition) *disposition = REG_OPENED_EXISTING_KEY;
  // A key that exists needs no writable file.
  const LSTATUS opened = RegOpenKeyExA(parent, path, options, access, key);
  if (opened != ERROR_FILE_NOT_FOUND) return opened;

  return WithPath(parent, path, [&](const std::string& fullPath) {
    auto handle = std::make_unique<OpenRegistryKey>(OpenRegistryKey{fullPath});
    const LSTATUS result = ChangeRegistryFile([&](RegistryKeys& keys) {
      if (AddKey(keys, fullPath) && disposition) *disposition = REG_CREATED_NEW_KEY;
      return ERROR_SUCCESS;
    });
    if (result == ERROR_SUCCESS) *key = handle.release();
    return result;
  });
}

LSTATUS RegCloseKey(HKEY key) {
  if (!key) return ERROR_INVALID_HANDLE;
  if (!RootName(key)) delete key;
  return ERROR_SUCCESS;
}

LSTATUS RegEnumKeyExA(HKEY key, DWORD index, char* name, DWORD* length, DWORD* /*reserved*/,
                      char* /*keyClass*/, DWORD* /*classLength*/, FILETIME* /*lastWrite*/) {
  return WithPath(key, nullptr, [&](const std::string& path) {
    RegistryKeys keys;
    if (const LSTATUS error = LoadRegistryFile(&keys)) return error;
    if (!FindKey(keys, path)) return ERROR_KEY_DELETED;
    const std::vector<std::string> names = SubKeyNames(keys, path);
    if (index >= names.size()) return ERROR_NO_MORE_ITEMS;
    if (names[index].size() >= *length) return ERROR_MORE_DATA;
    *length = names[index].copy(name, *length);
    name[*length] = 0;
    return ERROR_SUCCESS;
  });
}

LSTATUS RegDeleteKeyW(HKEY parent, const WCHAR* path) {
  if (!path) return ERROR_INVALID_PARAMETER;
  const int size = WideCharToMultiByte(CP_ACP, 0, path, -1, nullptr, 0, nullptr, nullptr);
  const std::unique_ptr<char[]> narrow(new (std::nothrow) char[size]);
  if (!narrow) return ERROR_OUTOFMEMORY;
  WideCharToMultiByte(CP_ACP, 0, path, -1, narrow.get(), size, nullptr, nullptr);

  return WithPath(parent, narrow.get(), [](const std::string& fullPath) {
    return ChangeRegistryFile([&](RegistryKeys& keys) {
      if (IsRootPath(fullPath) || !SubKeyNames(keys, fullPath).empty()) return ERROR_ACCESS_DENIED;
      return keys.erase(fullPath) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
  });
}

LSTATUS RegQueryValueExA(HKEY key, const char* name, DWORD* /*reserved*/, DWORD* type, BYTE* data,
                         DWORD* size) {
  if (data && !size) return ERROR_INVALID_PARAMETER;
  return WithPath(key, nullptr, [&](const std::string& path) {
    RegistryKeys keys;
    if (const LSTATUS error = LoadRegistryFile(&keys)) return error;
    const RegistryValues* values = FindKey(keys, path);
    if (!values) return ERROR_KEY_DELETED;
    const auto found = values->find(name ? name : "");
    if (found == values->end()) return ERROR_FILE_NOT_FOUND;

    const RegistryValue& value = found->second;
    const bool tooLong = data && value.data.size() > *size;
    if (type) *type = value.type;
    if (size) *size = value.data.size();
    if (tooLong) return ERROR_MORE_DATA;
    if (data) std::ranges::copy(value.data, data);
    return ERROR_SUCCESS;
  });
}

LSTATUS RegSetValueExA(HKEY key, const char* name, DWORD /*reserved*/, DWORD type, const BYTE* data,
                       DWORD size) {
  if (!data && size > 0) return ERROR_INVALID_PARAMETER;
  return WithPath(key, nullptr, [&](const std::string& path) {
    return ChangeRegistryFile([&](RegistryKeys& keys) {
      RegistryValues* values = FindKey(keys, path);
      if (!values) return ERROR_KEY_DELETED;
      (*values)[name ? name : ""] = {type, std::string(data, data + size)};
      return ERROR_SUCCESS;
    });
  });
}

#include "isomux/shell/registration_guards.h"

#include <optional>

#include "baseclasses/server_registration.h"
#include "common/buffer.h"
#include "common/file_io.h"
#include "common/module_path.h"

namespace {

struct Copies {
  WideString own;
  WideString registered;
};

// Nothing unless the class is registered for an existing file that is not the module's.
std::optional<Copies> FindOtherCopy(HMODULE module, REFCLSID clsid) {
  Copies copies;
  if (FAILED(GetRegisteredServer(clsid, &copies.registered)) ||
      !FileExistsW(copies.registered.c_str()) || FAILED(GetModulePath(module, &copies.own))) {
    return std::nullopt;
  }
  const int order = CompareStringOrdinal(copies.own.c_str(), -1, copies.registered.c_str(), -1,
                                         /*bIgnoreCase=*/TRUE);
  if (order == CSTR_EQUAL) return std::nullopt;
  return copies;
}

// All four numbers in one, so that versions compare as numbers do.
std::optional<uint64_t> FileVersion(const WideString& path) {
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
  CBuffer block;
  void* value = nullptr;
  UINT valueSize = 0;
  if (size == 0 || FAILED(block.Set(nullptr, static_cast<int32_t>(size))) ||
      !GetFileVersionInfoW(path.c_str(), 0, size, block.Data()) ||
      !VerQueryValueW(block.Data(), L"\\", &value, &valueSize) ||
      valueSize < sizeof(VS_FIXEDFILEINFO)) {
    return std::nullopt;
  }
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  return uint64_t{fixed->dwFileVersionMS} << 32 | fixed->dwFileVersionLS;
}

}  // namespace

bool RegisterGuard(HMODULE module, REFCLSID clsid) {
  const std::optional<Copies> copies = FindOtherCopy(module, clsid);
  if (!copies) return true;
  const std::optional<uint64_t> registered = FileVersion(copies->registered);
  const std::optional<uint64_t> own = FileVersion(copies->own);
  return !registered || !own || *registered <= *own;
}

bool UnregisterGuard(HMODULE module, REFCLSID clsid) { return !FindOtherCopy(module, clsid); }

#include "common/module_path.h"

#include "common/result.h"

HRESULT GetModulePath(HMODULE module, WideString* path) {
  return CatchOutOfMemory([&] {
    path->resize(kLongestPath);
    path->resize(GetModuleFileNameW(module, path->data(), kLongestPath));
    return path->empty() ? FailureFromLastError() : S_OK;
  });
}

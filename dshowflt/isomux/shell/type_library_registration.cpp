/*
 * Adds a type library to the registry or removes it. Registering loads the library from a path and
 * hands it to the system. For a module, the path is that of its own file, from which the system
 * can read an embedded library. Removal loads the library too, because the registry entry is found
 * by the attributes stored inside it.
 */
#include "isomux/shell/type_library_registration.h"

#include "common/com_ptr.h"
#include "common/module_path.h"
#include "common/trace.h"
#include "common/trace_text.h"
#include "platform/format_text.h"

namespace {

template <class... Arguments>
void ShowError(const char* format, Arguments... arguments) {
  char text[MAX_PATH];
  FormatText(text, format, arguments...);
  // Waits until the user closes the box, so unattended callers should pass false for showMessages.
  MessageBoxA(nullptr, text, "Error", MB_OK);
}

}  // namespace

HRESULT Q_RegisterTypeLibrary(const WCHAR* path, bool showMessages) {
  ComPtr<ITypeLib> library;
  HRESULT hr = LoadTypeLib(path, library.Put());
  if (FAILED(hr)) {
    TRACE("\nQ_RegisterTypeLibrary: LoadTypeLib failed 0x%08x", hr);
    if (showMessages) ShowError("Failed %s to register type library: %S", TraceHr(hr), path);
    return hr;
  }
  // The cast serves a parameter declared without const. The null means that no help directory is
  // recorded.
  hr = RegisterTypeLib(library.Get(), const_cast<WCHAR*>(path), nullptr);
  if (FAILED(hr)) {
    TRACE("\nQ_RegisterTypeLibrary: RegisterTypeLib failed 0x%08x", hr);
    if (showMessages) ShowError("Failed to register type library: %S", path);
  }
  return hr;
}

HRESULT RegisterModuleTypeLibrary(HMODULE module, bool showMessages) {
  WideString path;
  RETURN_IF_FAILED(GetModulePath(module, &path));
  return Q_RegisterTypeLibrary(path.c_str(), showMessages);
}

HRESULT UnregisterModuleTypeLibrary(HMODULE module) {
  WideString path;
  RETURN_IF_FAILED(GetModulePath(module, &path));
  // A library is registered under its own locale and pointer size, so it is asked for both.
  ComPtr<ITypeLib> library;
  // REGKIND_NONE loads without registering, so this call cannot write the entry that is about to
  // be removed.
  RETURN_IF_FAILED(LoadTypeLibEx(path.c_str(), REGKIND_NONE, library.Put()));
  TLIBATTR* lent = nullptr;
  RETURN_IF_FAILED(library->GetLibAttr(&lent));
  // The attributes belong to the library and are gone once released, so a copy is taken first.
  const TLIBATTR attributes = *lent;
  library->ReleaseTLibAttr(lent);
  return UnRegisterTypeLib(attributes.guid, attributes.wMajorVerNum, attributes.wMinorVerNum,
                           attributes.lcid, attributes.syskind);
}

// A client in the manner of a script, which knows nothing but the public header. It creates the
// registered filter and prints the outcome of each argument on a line:
//
//   Name          reads a property or calls a method
//   Name=a        puts a property
//   Name,a,b,c    calls a method with arguments
//
// Values are passed as texts, which COM converts.

#include <vkisomux.h>

#include <cstdio>
#include <cwchar>
#include <sstream>
#include <vector>

namespace {

HRESULT Perform(IDispatch* object, const wchar_t* command, VARIANT* result) {
  const bool put = std::wcschr(command, L'=');
  std::wistringstream stream(command);
  std::wstring name;
  std::getline(stream, name, put ? L'=' : L',');
  DISPID id = 0, putId = DISPID_PROPERTYPUT;
  LPOLESTR names = name.data();
  if (HRESULT hr = object->GetIDsOfNames(IID_NULL, &names, 1, 0, &id); FAILED(hr)) return hr;

  std::vector<VARIANT> arguments;  // the last one first
  for (std::wstring text; std::getline(stream, text, L',');) {
    VARIANT& argument = *arguments.emplace(arguments.begin());
    argument.vt = VT_BSTR;
    argument.bstrVal = SysAllocString(text.c_str());
  }
  DISPPARAMS parameters{arguments.data(), &putId, static_cast<UINT>(arguments.size()), put};
  EXCEPINFO exception{};
  const HRESULT hr =
      object->Invoke(id, IID_NULL, LOCALE_INVARIANT,
                     put ? DISPATCH_PROPERTYPUT : DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                     &parameters, result, &exception, nullptr);
  for (VARIANT& argument : arguments) VariantClear(&argument);
  return hr == DISP_E_EXCEPTION ? exception.scode : hr;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  CoInitialize(nullptr);
  IDispatch* filter = nullptr;
  IDispatch* common = nullptr;
  if (FAILED(CoCreateInstance(CLSID_VKIsoMux, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                              reinterpret_cast<void**>(&filter))) ||
      FAILED(filter->QueryInterface(IID_IVKMCommon, reinterpret_cast<void**>(&common)))) {
    return 1;
  }
  for (int i = 1; i < argc; ++i) {
    VARIANT result{};
    HRESULT hr = Perform(filter, argv[i], &result);
    if (hr == DISP_E_UNKNOWNNAME) hr = Perform(common, argv[i], &result);
    if (FAILED(hr)) {
      std::printf("%08lX\n", hr);
    } else if (result.vt != VT_EMPTY &&
               SUCCEEDED(VariantChangeType(&result, &result, 0, VT_BSTR))) {
      std::printf("[%ls]\n", result.bstrVal ? result.bstrVal : L"");
    } else {
      std::puts("ok");
    }
    VariantClear(&result);
  }
  common->Release();
  filter->Release();
  CoUninitialize();
  return 0;
}

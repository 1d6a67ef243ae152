#include "common/registry_list.h"

#include <algorithm>
#include <cstring>

#include "common/registry_key.h"
#include "common/result.h"
#include "platform/format_text.h"

namespace {

constexpr HRESULT kNoSuchValue = HresultFromStatus(ERROR_FILE_NOT_FOUND);

// 16,383 characters of up to three bytes each, and the terminator.
constexpr DWORD kValueNameCapacity = 16'383 * 3 + 1;

struct NumberName {
  explicit NumberName(DWORD number) { FormatText(text, "%lu", number); }
  char text[11];
};

// S_OK when the text is listed, S_FALSE when it is not.
HRESULT SearchList(HKEY key, std::string_view text, DWORD* index) {
  CBuffer data;
  for (*index = 0;; ++*index) {
    DWORD type = 0;
    const HRESULT hr = ReadRegistryValue(key, NumberName(*index).text, &type, &data);
    if (hr == kNoSuchValue) return S_FALSE;
    RETURN_IF_FAILED(hr);
    if (type != REG_SZ) return S_FALSE;
    const ByteView stored = data.View();
    if (stored.size() == text.size() + 1 && stored.back() == 0 && text == data.Text()) return S_OK;
  }
}

HRESULT DeleteValue(HKEY key, const char* name) {
  return HresultFromStatus(RegDeleteValueA(key, name));
}

}  // namespace

bool FindInNumberedList(HKEY key, std::string_view text, DWORD* index) {
  return SearchList(key, text, index) == S_OK;
}

HRESULT AddToNumberedList(HKEY key, const char* text) {
  DWORD index = 0;
  const HRESULT hr = SearchList(key, text, &index);
  return hr == S_FALSE ? WriteRegistryText(key, NumberName(index).text, text) : hr;
}

HRESULT RemoveFromNumberedList(HKEY key, const char* text) {
  DWORD index = 0;
  const HRESULT found = SearchList(key, text, &index);
  if (found != S_OK) return FAILED(found) ? found : S_OK;

  // The last number goes last, so that a failure on the way leaves no gap that would hide the rest.
  for (CBuffer data;; ++index) {
    DWORD type = 0;
    const HRESULT hr = ReadRegistryValue(key, NumberName(index + 1).text, &type, &data);
    if (hr == kNoSuchValue) return DeleteValue(key, NumberName(index).text);
    RETURN_IF_FAILED(hr);
    RETURN_IF_FAILED(WriteRegistryValue(key, NumberName(index).text, type, data.View()));
  }
}

HRESULT ListValueNames(HKEY key, std::vector<std::string>* names) {
  names->clear();
  return CatchOutOfMemory([&] {
    std::vector<char> name(kValueNameCapacity);
    for (DWORD index = 0;; ++index) {
      DWORD length = kValueNameCapacity;
      const LSTATUS status =
          RegEnumValueA(key, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
      if (status == ERROR_NO_MORE_ITEMS) return S_OK;
      RETURN_IF_FAILED(HresultFromStatus(status));
      names->emplace_back(name.data(), length);
    }
  });
}

HRESULT DeleteMatchingValues(HKEY key, std::span<const char* const> texts) {
  std::vector<std::string> names;
  RETURN_IF_FAILED(ListValueNames(key, &names));
  for (const std::string& name : names) {
    CBuffer value;
    const HRESULT hr = ReadRegistryText(key, name.c_str(), &value);
    if (hr == E_OUTOFMEMORY) return hr;
    const auto matches = [&value](const char* text) {
      return std::strstr(value.Text(), text) || std::strstr(text, value.Text());
    };
    if (SUCCEEDED(hr) && std::ranges::any_of(texts, matches)) {
      RETURN_IF_FAILED(DeleteValue(key, name.c_str()));
    }
  }
  return S_OK;
}

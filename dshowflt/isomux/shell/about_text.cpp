#include "isomux/shell/about_text.h"

#include <cstring>

#include "isomux/shell/help_names.h"
#include "isomux/shell/product.h"
#include "platform/format_text.h"

int FillYearInText(const char* text, std::span<char> out) {
  const char* placeholder = std::strstr(text, "%d");
  if (!placeholder) {
    FormatText(out, "%s", text);
    return 1;
  }
  const int prefix = static_cast<int>(placeholder - text);
  const char* rest = placeholder + 2;
  const size_t length = FormatText(out, "%.*s%d%s", prefix, text, VK_PRODUCT_YEAR, rest);
  return length - std::strlen(rest) < out.size() ? 0 : 1;
}

HRESULT FillYearInDialogItem(HWND dialog, int item) {
  char text[kAboutTextSize];
  if (GetDlgItemTextA(dialog, item, text, kAboutTextSize) == 0) return E_FAIL;
  char filled[kAboutTextSize];
  FillYearInText(text, filled);
  SetDlgItemTextA(dialog, item, filled);
  return S_OK;
}

void BuildProductLink(std::span<char> out, const char* filterName) {
  char topic[100 + 1];
  FormatText(topic, "%s", filterName);
  CleanTopicName(topic);
  FormatText(out, VK_WEB_ADDRESS "/products?Name=%s&SrcOrigin=%s", topic, topic);
}

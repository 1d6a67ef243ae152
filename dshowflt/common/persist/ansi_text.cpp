#include "common/persist/ansi_text.h"

#include "common/result.h"

HRESULT AnsiToBstr(const char* text, BSTR* wide) {
  CBuffer ansi;
  if (text) RETURN_IF_FAILED(ansi.Set(BytesOfText(text)));
  return ansi.ToBSTR(wide, CP_THREAD_ACP);
}

HRESULT WideToAnsi(const WCHAR* text, CBuffer* ansi) {
  return ansi->SetWide(text ? text : OLESTR(""), -1, CP_THREAD_ACP);
}

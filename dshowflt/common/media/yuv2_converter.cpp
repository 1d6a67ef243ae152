#include "common/media/yuv2_converter.h"

#include "common/result.h"

HRESULT CYUV2Converter::Convert(ByteView in, ByteView* out) {
  RETURN_IF_FAILED(m_output.Set(in));
  const MutableByteView groups = m_output.MutableView().first(in.size() / 4 * 4);
  for (size_t i = 1; i < groups.size(); i += 2) groups[i] ^= 0x80;
  *out = m_output.View();
  return S_OK;
}

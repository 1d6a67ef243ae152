/*
 * Makes timed-text samples, cutting the text between characters so that its size fits the two
 * length bytes.
 */
#include "common/media/utf8_converter.h"

#include "common/result.h"

ByteView CutUtf8(ByteView text, size_t maxSize) {
  if (text.size() <= maxSize) return text;
  constexpr size_t kMaxContinuationBytes = 3;
  // Steps back to the first byte of the character that crosses the limit: 61 C3 A9 cut to 2 bytes
  // leaves 61.
  for (size_t back = 0; back <= kMaxContinuationBytes && back <= maxSize; ++back) {
    const bool continuesCharacter = (text[maxSize - back] & 0xC0) == 0x80;
    if (!continuesCharacter) return text.first(maxSize - back);
  }
  return text.first(maxSize);  // not UTF-8, so any place will do
}

HRESULT CUTF8Converter::Convert(ByteView in, ByteView* out) {
  const ByteView text = CutUtf8(in, kMaxTimedTextSize);
  RETURN_IF_FAILED(m_output.Set(BigEndian<2>(text.size())));
  RETURN_IF_FAILED(m_output.Append(text));
  *out = m_output.View();
  return S_OK;
}

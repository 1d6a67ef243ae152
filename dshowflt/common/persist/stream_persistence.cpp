#include "common/persist/stream_persistence.h"

#include <algorithm>
#include <vector>

#include "common/file_io.h"
#include "common/persist/ansi_text.h"
#include "common/persist/value_text.h"

namespace {

constexpr uint32_t kWideMark = 0xFFFFFFFF;
constexpr uint32_t kWideCountLimit = 0x40000000;

HRESULT ReadStringPart(IStream* stream, void* data, size_t size) {
  const HRESULT hr = ReadStreamExactly(stream, {static_cast<uint8_t*>(data), size});
  return hr == kShortRead ? E_FAIL : hr;
}

// In pieces, so that a false count costs no more memory than the stream really holds.
template <class Unit>
HRESULT ReadUnits(IStream* stream, uint32_t count, std::basic_string<Unit>* text) {
  while (text->size() < count) {
    Unit piece[512];
    const size_t units = std::min<size_t>(std::size(piece), count - text->size());
    RETURN_IF_FAILED(ReadStringPart(stream, piece, units * sizeof(Unit)));
    text->append(piece, units);
  }
  return S_OK;
}

}  // namespace

HRESULT CQXStreamPersistence::Read(void* data, uint32_t size, const char* /*key*/, ValueKind kind,
                                   VARTYPE /*vt*/) {
  if (IsOversizedVariant(kind, size)) return E_INVALIDARG;
  return CatchOutOfMemory([&] {
    return kind == ValueKind::String ? ReadString(static_cast<char*>(data), size)
                                     : ReadBytes(data, size);
  });
}

HRESULT CQXStreamPersistence::ReadBytes(void* data, uint32_t size) {
  if (size == 0) return S_OK;
  std::vector<uint8_t> bytes(size);
  ULONG read = 0;
  const HRESULT hr = m_stream->Read(bytes.data(), size, &read);
  if (SUCCEEDED(hr) && read == size) std::ranges::copy(bytes, static_cast<uint8_t*>(data));
  return hr;
}

HRESULT CQXStreamPersistence::ReadString(char* data, uint32_t size) {
  uint32_t count = 0;
  RETURN_IF_FAILED(ReadStringPart(m_stream.Get(), &count, sizeof count));
  if (count != kWideMark) {
    if (count >= size) return E_FAIL;
    std::string text;
    RETURN_IF_FAILED(ReadUnits(m_stream.Get(), count, &text));
    data[text.copy(data, count)] = 0;
    return S_OK;
  }
  RETURN_IF_FAILED(ReadStringPart(m_stream.Get(), &count, sizeof count));
  if (count >= kWideCountLimit) return E_FAIL;
  WideString text;
  RETURN_IF_FAILED(ReadUnits(m_stream.Get(), count, &text));
  return TextToString(text.c_str(), data, size);
}

HRESULT CQXStreamPersistence::Write(const void* data, uint32_t size, const char* /*key*/,
                                    ValueKind kind, VARTYPE /*vt*/) {
  if (IsOversizedVariant(kind, size)) return E_INVALIDARG;
  if (kind == ValueKind::String) return WriteString(static_cast<const char*>(data));
  return WriteStreamExactly(m_stream.Get(), {static_cast<const uint8_t*>(data), size});
}

HRESULT CQXStreamPersistence::WriteString(const char* text) {
  Bstr wide;
  RETURN_IF_FAILED(AnsiToBstr(text, wide.Put()));
  const uint32_t count = SysStringLen(wide.Get());
  if (count >= kWideCountLimit) return E_FAIL;
  RETURN_IF_FAILED(WriteStreamExactly(m_stream.Get(), BytesOfObject(kWideMark)));
  RETURN_IF_FAILED(WriteStreamExactly(m_stream.Get(), BytesOfObject(count)));
  return WriteStreamExactly(m_stream.Get(),
                            {reinterpret_cast<const uint8_t*>(wide.Get()), count * sizeof(WCHAR)});
}

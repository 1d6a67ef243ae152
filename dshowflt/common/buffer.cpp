/*
 * Keeps bytes in one block that grows through a pair of allocation functions given to the
 * constructor. Setting and appending end in PutBytes or PutWide, which ask MakeRoom for space at a
 * position and then move m_used to the new end; position 0 replaces the contents and m_used
 * appends. A pointer into the block holds only until the next growth, which may move it.
 */
#include "common/buffer.h"

#include <cassert>
#include <cstdlib>
#include <cstring>

#include "common/com_ptr.h"
#include "common/result.h"
#include "platform/format_text.h"

CBaseBuffer::CBaseBuffer(CBaseBuffer&& other) noexcept
    : CBaseBuffer(other.m_free, other.m_realloc) {
  Swap(&other);
}

CBaseBuffer& CBaseBuffer::operator=(CBaseBuffer&& other) noexcept {
  Swap(&other);
  std::swap(m_free, other.m_free);
  std::swap(m_realloc, other.m_realloc);
  return *this;
}

CBaseBuffer::~CBaseBuffer() { CBaseBuffer::Free(); }

void CBaseBuffer::Free() {
  if (m_data) m_free(std::exchange(m_data, nullptr));
  m_used = m_capacity = 0;
}

bool CBaseBuffer::EnsureCapacity(int32_t capacity) {
  if (m_capacity >= capacity) return true;
  void* block = m_realloc(m_data, capacity);
  // A failed reallocation leaves the old block valid, so m_data is replaced only after success and
  // the contents survive.
  if (!block) return false;
  m_data = static_cast<uint8_t*>(block);
  m_capacity = capacity;
  return true;
}

void CBaseBuffer::SetUsed(int32_t used) {
  assert(used >= 0 && used <= m_capacity);
  m_used = used;
}

// The allocation functions stay where they are, so both buffers must use the same pair, or a block
// would be freed by the wrong one. Move assignment swaps them as well.
HRESULT CBaseBuffer::Swap(CBaseBuffer* other) {
  if (!other) return E_POINTER;
  std::swap(m_data, other->m_data);
  std::swap(m_used, other->m_used);
  std::swap(m_capacity, other->m_capacity);
  return S_OK;
}

HRESULT CBaseBuffer::MakeRoom(int32_t position, int64_t count) {
  if (count < 0) return E_INVALIDARG;
  // Subtracting avoids the overflow that adding could cause: at position 2,147,483,000 there is
  // room for 647 more bytes, so a count of 1000 is refused.
  if (count > INT32_MAX - position) return E_OUTOFMEMORY;
  return EnsureCapacity(position + static_cast<int32_t>(count)) ? S_OK : E_OUTOFMEMORY;
}

HRESULT CBaseBuffer::Reserve(int32_t count) { return MakeRoom(m_used, count); }

HRESULT CBaseBuffer::ReserveTail(uint8_t** tail, int32_t count) {
  RETURN_IF_FAILED(Reserve(count));
  if (tail) *tail = m_data + m_used;
  return S_OK;
}

HRESULT CBaseBuffer::PutBytes(int32_t position, const void* source, int64_t count) {
  // Growing may move the block, and with it a source that lies inside.
  const uintptr_t offset =
      reinterpret_cast<uintptr_t>(source) - reinterpret_cast<uintptr_t>(m_data);
  // The offset is unsigned, so a source below the block wraps to a huge value and one comparison
  // covers both ends. With the block at 0x1000 and the source at 0x1010 it is 16; if the block
  // moves to 0x8000, the copy reads from 0x8010.
  const bool isOwn = offset < static_cast<uintptr_t>(m_capacity);
  RETURN_IF_FAILED(MakeRoom(position, count));
  const auto size = static_cast<int32_t>(count);
  if (size > 0 && source) std::memmove(m_data + position, isOwn ? m_data + offset : source, size);
  if (size > 0 && !source) std::memset(m_data + position, 0, size);
  m_used = position + size;
  return S_OK;
}

HRESULT CBaseBuffer::Set(const void* source, int32_t count) { return PutBytes(0, source, count); }

HRESULT CBaseBuffer::Set(ByteView bytes) { return PutBytes(0, bytes.data(), std::ssize(bytes)); }

HRESULT CBaseBuffer::Append(const void* source, int32_t count) {
  return PutBytes(m_used, source, count);
}

HRESULT CBaseBuffer::Append(ByteView bytes) {
  return PutBytes(m_used, bytes.data(), std::ssize(bytes));
}

HRESULT CBaseBuffer::AppendAndGet(const uint8_t** bytes, int32_t* count) {
  RETURN_IF_FAILED(Append(*bytes, *count));
  *bytes = m_data;
  *count = m_used;
  return S_OK;
}

HRESULT CBaseBuffer::EnsureNul() {
  return m_used > 0 && m_data[m_used - 1] == 0 ? S_OK : AppendByte(0);
}

void CBaseBuffer::TrimNul() {
  if (m_used > 0 && m_data[m_used - 1] == 0) --m_used;
}

int32_t CBaseBuffer::TrimNuls() {
  while (m_used > 0 && m_data[m_used - 1] == 0) --m_used;
  return m_used;
}

HRESULT CBaseBuffer::AppendChar(char character) {
  TrimNul();
  const char text[] = {character, 0};
  return Append(text, sizeof text);
}

HRESULT CBaseBuffer::AppendText(const CBaseBuffer& text) {
  TrimNul();
  RETURN_IF_FAILED(Append(text.View()));
  return EnsureNul();
}

HRESULT CBaseBuffer::PutFormatted(int32_t position, const char* format, va_list arguments) {
  // The first pass has no room to write and just yields the length; the extra byte is for the NUL.
  const size_t size = FormatTextV({}, format, arguments) + 1;
  if (size > INT32_MAX) return E_INVALIDARG;
  // An argument may point into this buffer, so the text is made elsewhere first.
  CBuffer text;
  RETURN_IF_FAILED(text.Set(nullptr, static_cast<int32_t>(size)));
  FormatTextV({reinterpret_cast<char*>(text.Data()), size}, format, arguments);
  return PutBytes(position, text.Data(), text.Used());
}

HRESULT CBaseBuffer::AppendFormat(const char* format, ...) {
  // Only the count drops. The NUL byte stays in place, so an argument that points at this buffer's
  // text is still terminated while it is formatted.
  TrimNul();
  va_list arguments;
  va_start(arguments, format);
  const HRESULT hr = PutFormatted(m_used, format, arguments);
  va_end(arguments);
  return hr;
}

HRESULT CBaseBuffer::Format(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const HRESULT hr = PutFormatted(0, format, arguments);
  va_end(arguments);
  return hr;
}

// The text must lie outside this buffer, since growth may move the block. A length of 0 measures 0
// and leaves what lies before the position, ended by a NUL.
HRESULT CBaseBuffer::PutWide(int32_t position, const WCHAR* text, int32_t length, UINT codePage) {
  const int size = WideCharToMultiByte(codePage, 0, text, length, nullptr, 0, nullptr, nullptr);
  RETURN_IF_FAILED(MakeRoom(position, size));
  m_used = position;
  if (size > 0) {
    m_used +=
        WideCharToMultiByte(codePage, 0, text, length, reinterpret_cast<char*>(m_data + position),
                            size, nullptr, nullptr);
  }
  return EnsureNul();
}

HRESULT CBaseBuffer::AppendWide(const WCHAR* text, int32_t length, UINT codePage) {
  const size_t units = length >= 0 ? length : text ? WideStringView(text).size() + 1 : 0;
  if (units > INT32_MAX / 2) return E_INVALIDARG;
  TrimNul();
  return PutWide(m_used, text, static_cast<int32_t>(units), codePage);
}

HRESULT CBaseBuffer::SetWide(const WCHAR* text, int32_t length, UINT codePage) {
  return PutWide(0, text, length < 0 ? -1 : length, codePage);
}

// An empty buffer gives an error, as the conversion refuses zero input bytes; ToBSTR therefore
// calls EnsureNul first.
HRESULT CBaseBuffer::ToWide(WCHAR* out, int32_t length, UINT codePage) const {
  if (length < 0) return E_INVALIDARG;
  return MultiByteToWideChar(codePage, 0, Text(), m_used, out, length) > 0 ? S_OK
                                                                           : HresultFromLastError();
}

HRESULT CBaseBuffer::ToBSTR(BSTR* out, UINT codePage) {
  RETURN_IF_FAILED(EnsureNul());
  const int length = MultiByteToWideChar(codePage, 0, Text(), m_used, nullptr, 0);
  if (length == 0) return HresultFromLastError();
  *out = nullptr;
  Bstr text;
  *text.Put() = SysAllocStringLen(nullptr, length - 1);
  if (!text) return E_OUTOFMEMORY;
  // The length counts the NUL, and SysAllocStringLen adds room for one by itself: "abc" has a
  // length of 4 and gets 3 + 1 units, so the write fits.
  RETURN_IF_FAILED(ToWide(text.Get(), length, codePage));
  *out = text.Detach();
  return S_OK;
}

CBuffer::CBuffer()
    : CBaseBuffer([](void* block) { std::free(block); },
                  [](void* block, size_t size) { return std::realloc(block, size); }) {}

void CBuffer::Free() {
  CBaseBuffer::Free();
  m_attached.reset();
}

// Hides the base version rather than overriding it: a swap through a base pointer leaves the
// attached buffers where they are.
HRESULT CBuffer::Swap(CBuffer* other) {
  RETURN_IF_FAILED(CBaseBuffer::Swap(other));
  m_attached.swap(other->m_attached);
  return S_OK;
}

HRESULT CBuffer::GetAttached(const uint8_t** bytes, int32_t* count) const {
  if (bytes) *bytes = m_attached ? m_attached->Data() : nullptr;
  if (count) *count = m_attached ? m_attached->Used() : 0;
  return S_OK;
}

HRESULT CBuffer::SetAttached(const void* source, int32_t count) {
  if (count < 0) return E_INVALIDARG;
  if (!source || count == 0) {
    m_attached.reset();
    return S_OK;
  }
  // An existing attached buffer is reused, so its capacity serves again and the source may lie
  // inside it.
  if (!m_attached) m_attached = TryMakeUnique<CBuffer>();
  return m_attached ? m_attached->Set(source, count) : E_OUTOFMEMORY;
}

CHeapBuffer::CHeapBuffer()
    : CBaseBuffer([](void* block) { HeapFree(GetProcessHeap(), 0, block); },
                  [](void* block, size_t size) {
                    // HeapReAlloc needs an existing block, unlike realloc, so the first allocation
                    // goes to HeapAlloc.
                    return block ? HeapReAlloc(GetProcessHeap(), 0, block, size)
                                 : HeapAlloc(GetProcessHeap(), 0, size);
                  }) {}

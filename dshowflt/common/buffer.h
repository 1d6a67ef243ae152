// Growable blocks of bytes. A buffer grows to exactly the size asked for, so code that appends many
// small pieces reserves first. Buffers do no locking.
//
// A negative count is E_INVALIDARG; a total beyond 2^31 - 1, or a failed allocation, is
// E_OUTOFMEMORY. A buffer that holds text ends in one NUL, which counts as used.
#pragma once

#include <cstdarg>
#include <memory>
#include <new>

#include "common/bytes.h"
#include "platform/platform.h"

class CBaseBuffer {
 public:
  using FreeFunction = void (*)(void* block);
  using ReallocFunction = void* (*)(void* block, size_t size);

  CBaseBuffer(FreeFunction freeBlock, ReallocFunction reallocBlock)
      : m_free(freeBlock), m_realloc(reallocBlock) {}
  CBaseBuffer(CBaseBuffer&& other) noexcept;
  CBaseBuffer& operator=(CBaseBuffer&& other) noexcept;
  virtual ~CBaseBuffer();

  virtual void Free();
  virtual bool EnsureCapacity(int32_t capacity);

  uint8_t* Data() { return m_data; }
  const uint8_t* Data() const { return m_data; }
  int32_t Used() const { return m_used; }
  int32_t Capacity() const { return m_capacity; }
  ByteView View() const { return {m_data, static_cast<size_t>(m_used)}; }
  MutableByteView MutableView() { return {m_data, static_cast<size_t>(m_used)}; }
  // The contents of a buffer that holds text.
  const char* Text() const { return m_used > 0 ? reinterpret_cast<const char*>(m_data) : ""; }

  // Declares how many bytes are in use, after writing into reserved room or to cut the end off.
  // The count must lie within the capacity.
  void SetUsed(int32_t used);
  void Clear() { m_used = 0; }
  HRESULT Swap(CBaseBuffer* other);

  // Make room for `count` more bytes; `tail` receives the place where they go.
  HRESULT Reserve(int32_t count);
  HRESULT ReserveTail(uint8_t** tail, int32_t count);

  // The source may lie in this buffer. A null source sets zeros.
  HRESULT Set(const void* source, int32_t count);
  HRESULT Set(ByteView bytes);
  HRESULT Append(const void* source, int32_t count);
  HRESULT Append(ByteView bytes);
  HRESULT AppendByte(uint8_t byte) { return Append(&byte, 1); }
  // Appends the given bytes, then points the arguments at the whole buffer.
  HRESULT AppendAndGet(const uint8_t** bytes, int32_t* count);

  // Text. Appending drops one trailing NUL first and leaves one at the end.
  HRESULT EnsureNul();
  void TrimNul();
  int32_t TrimNuls();
  HRESULT AppendChar(char character);
  HRESULT AppendText(const CBaseBuffer& text);
  // The formats are those of FormatText.
  HRESULT AppendFormat(const char* format, ...);
  HRESULT Format(const char* format, ...);

  // Wide text. A negative length means up to and including the terminator.
  HRESULT AppendWide(const WCHAR* text, int32_t length, UINT codePage);
  HRESULT SetWide(const WCHAR* text, int32_t length, UINT codePage);
  HRESULT ToWide(WCHAR* out, int32_t length, UINT codePage) const;
  HRESULT ToBSTR(BSTR* out, UINT codePage);

 private:
  HRESULT MakeRoom(int32_t position, int64_t count);
  // These three replace everything from `position` on.
  HRESULT PutBytes(int32_t position, const void* source, int64_t count);
  HRESULT PutFormatted(int32_t position, const char* format, va_list arguments);
  HRESULT PutWide(int32_t position, const WCHAR* text, int32_t length, UINT codePage);

  uint8_t* m_data = nullptr;
  int32_t m_used = 0;
  int32_t m_capacity = 0;
  FreeFunction m_free;
  ReallocFunction m_realloc;
};

// A buffer on the C runtime's heap, which may carry a second one along.
class CBuffer : public CBaseBuffer {
 public:
  CBuffer();

  void Free() override;
  HRESULT Swap(CBuffer* other);

  HRESULT GetAttached(const uint8_t** bytes, int32_t* count) const;
  // No bytes remove the attached buffer.
  HRESULT SetAttached(const void* source, int32_t count);

 private:
  std::unique_ptr<CBuffer> m_attached;
};

// Objects of a derived class live on the process heap, and so outlive the module that made them.
struct ProcessHeapObject {
  static void* operator new(size_t size) noexcept { return HeapAlloc(GetProcessHeap(), 0, size); }
  static void operator delete(void* object) noexcept { HeapFree(GetProcessHeap(), 0, object); }
};

// A buffer whose bytes are on the process heap.
class CHeapBuffer : public CBaseBuffer, public ProcessHeapObject {
 public:
  CHeapBuffer();
};

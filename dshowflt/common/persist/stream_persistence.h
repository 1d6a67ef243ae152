#pragma once

#include "common/persist/archive.h"

// The stream form: values one after another, without keys, types, header or padding.
//
// A variant or a binary value is its bytes. A string is written as 0xFFFFFFFF, a count and that
// many UTF-16 units; a count and that many ANSI bytes are read as well. Counts are 32 bits and
// little-endian, and no terminator is stored.
//
// A variant or binary value that the stream does not hold in full keeps what it was, and that is no
// failure: an object can so load what an earlier version, with fewer values, has stored.
class CQXStreamPersistence : public CRefCountImpl<IQXPersistence> {
 public:
  explicit CQXStreamPersistence(IStream* stream) : m_stream(stream) {}

  HRESULT Read(void* data, uint32_t size, const char* key, ValueKind kind, VARTYPE vt) override;
  HRESULT Write(const void* data, uint32_t size, const char* key, ValueKind kind,
                VARTYPE vt) override;

 private:
  HRESULT ReadBytes(void* data, uint32_t size);
  HRESULT ReadString(char* data, uint32_t size);
  HRESULT WriteString(const char* text);

  ComPtr<IStream> m_stream;
};

#pragma once

#include <bit>
#include <type_traits>
#include <vector>

#include "common/bytes.h"
#include "common/result.h"
#include "platform/platform.h"

// A source that ends early answers S_FALSE, which must stop a reader as a failure does.
#define RETURN_UNLESS_OK(expression)                               \
  do {                                                             \
    const HRESULT returnUnlessOkResult = (expression);             \
    if (returnUnlessOkResult != S_OK) return returnUnlessOkResult; \
  } while (false)

// Reads a range of a random-access source, front to back and never past its end. The first read
// that goes wrong sets Result() for good, and it and all later ones answer zero, so that a reader
// may take a whole structure and ask once. Numbers are big-endian. The source is not owned.
class SourceCursor {
 public:
  SourceCursor() = default;
  SourceCursor(IAsyncReader* source, int64_t position, int64_t size);

  // S_OK, STG_E_INVALIDHEADER for a field that the range does not hold, or what the source or
  // Fail said.
  HRESULT Result() const { return m_result; }
  // Keeps the first result other than S_OK, and answers it.
  HRESULT Fail(HRESULT result);

  IAsyncReader* Source() const { return m_source; }
  int64_t Position() const { return m_position; }
  uint64_t Remaining() const { return static_cast<uint64_t>(m_end - m_position); }
  // Ends the range where the cursor stands.
  void Close() { m_end = m_position; }

  // Whether `count` more bytes lie in the range; fails the cursor when they do not.
  bool Expect(uint64_t count);
  void Skip(uint64_t count);
  // Moves past the next `count` bytes and answers a cursor over them. When the range is shorter it
  // is used up, and the new cursor alone fails, with VFW_E_INVALID_FILE_FORMAT.
  SourceCursor Take(uint64_t count);

  HRESULT Read(MutableByteView bytes);
  uint8_t ReadU8() { return static_cast<uint8_t>(ReadUInt(1)); }
  uint16_t ReadU16() { return static_cast<uint16_t>(ReadUInt(2)); }
  uint32_t ReadU32() { return static_cast<uint32_t>(ReadUInt(4)); }
  uint64_t ReadU64() { return ReadUInt(8); }
  // A number of up to eight bytes.
  uint64_t ReadUInt(size_t size);

  // Rows as they lie in the source. Nothing is allocated unless the range holds them all.
  template <class Row>
  HRESULT ReadArray(uint64_t count, std::vector<Row>* rows) {
    static_assert(std::is_trivially_copyable_v<Row>);
    if (count > Remaining() / sizeof(Row)) Fail(STG_E_INVALIDHEADER);
    if (count > rows->max_size()) Fail(E_OUTOFMEMORY);
    RETURN_UNLESS_OK(m_result);
    Fail(CatchOutOfMemory([&] { rows->resize(static_cast<size_t>(count)); }));
    return Read({reinterpret_cast<uint8_t*>(rows->data()), rows->size() * sizeof(Row)});
  }

  // Rows that are made of big-endian `Word`s, in the machine's byte order.
  template <class Row, class Word = Row>
  HRESULT ReadNumbers(uint64_t count, std::vector<Row>* rows) {
    constexpr size_t kWordSize = sizeof(Word);
    RETURN_UNLESS_OK(ReadArray(count, rows));
    for (Row& row : *rows) {
      auto words = std::bit_cast<std::array<Word, sizeof row / kWordSize>>(row);
      for (Word& word : words) word = std::bit_cast<Word>(BigEndian<kWordSize>(word));
      row = std::bit_cast<Row>(words);
    }
    return S_OK;
  }

 private:
  IAsyncReader* m_source = nullptr;
  int64_t m_position = 0;
  int64_t m_end = 0;
  HRESULT m_result = S_OK;
};

// The total size of a source.
HRESULT GetSourceLength(IAsyncReader* source, int64_t* length);

// A cursor over the whole of a source; it has failed when the source does not tell its length.
SourceCursor WholeSource(IAsyncReader* source);

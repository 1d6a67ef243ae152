// What every fuzz target stands on: its input as values, and a check that ends the program.
#pragma once

#include "common/byte_cursor.h"
#include "common/com_ptr.h"
#include "common/media/media_type.h"
#include "support/test_bytes.h"

[[noreturn]] void FailRequirement(const char* condition, const char* file, int line);

#define REQUIRE(condition) ((condition) ? void() : FailRequirement(#condition, __FILE__, __LINE__))

// Any bytes make sense: behind their end everything reads as zero. The corpus is stored in this
// form, so a choice is only ever added at the end of its list.
class FuzzInput : public ByteCursor {
 public:
  FuzzInput(const uint8_t* data, size_t size) : ByteCursor({data, size}) {}

  bool ReadBool() { return ReadU8() & 1; }

  template <class T, size_t Count>
  T Pick(const T (&choices)[Count]) {
    return choices[ReadU8() % Count];
  }

  // A 16-bit length and the bytes. They are a copy, so that a read past their end is caught.
  Bytes ReadBlock();
  // A block of UTF-16 units.
  Bstr ReadText();
  // Choices of major type, subtype and format type, then the format block.
  CMediaType ReadMediaType();

 private:
  GUID ReadSubtype();
};

// Reads every byte, so that the sanitizer checks a view that nothing else would look at.
void Touch(ByteView bytes);

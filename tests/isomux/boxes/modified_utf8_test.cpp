/*
 * Tests the encoding of UTF-16 text in which a zero inside the text becomes C0 80, so that a zero
 * byte can serve as terminator. The buffer function is checked with its size query and its last
 * errors, and the stream's writer with ANSI text.
 */
#include "isomux/boxes/modified_utf8.h"

#include "support/memory_box_stream.h"

namespace {

TEST(ModifiedUtf8, EncodesEachUnitOnItsOwnAndHidesInnerZeros) {
  // A count of -1 includes the terminator, and a given count adds none. The surrogates D83D and
  // DE00 give three bytes each, not four together.
  const struct {
    WideString source;
    int32_t units;
    const char* bytes;
  } cases[] = {
      {{'A'}, -1, "41 00"},
      {{}, -1, "00"},
      {{0x7F, 0x80, 0x7FF, 0x800, 0x4E2D}, 5, "7F C280 DFBF E0A080 E4B8AD"},
      {{0xD83D, 0xDE00}, 2, "EDA0BD EDB880"},
      {{0, 'A'}, 2, "C080 41"},
  };
  for (const auto& c : cases) {
    // A destination size of 0 asks for the size needed.
    const int32_t size = ToModifiedUtf8(c.source.c_str(), c.units, nullptr, 0);
    std::vector<char> out(size);
    EXPECT_EQ(ToModifiedUtf8(c.source.c_str(), c.units, out.data(), size), size);
    EXPECT_EQ(Bytes(out.begin(), out.end()), Hex(c.bytes));
  }
}

TEST(ModifiedUtf8, ReportsBadArgumentsThroughTheLastError) {
  char out[2];
  const struct {
    const WCHAR* source;
    int32_t units;
    char* destination;
    DWORD error;
  } cases[] = {
      {nullptr, -1, out, ERROR_INVALID_PARAMETER},
      {OLESTR("A"), 0, out, ERROR_INVALID_PARAMETER},
      {OLESTR("A"), -1, nullptr, ERROR_INVALID_PARAMETER},
      {OLESTR("AB"), -1, out, ERROR_INSUFFICIENT_BUFFER},
  };
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_EQ(ToModifiedUtf8(c.source, c.units, c.destination, sizeof out), 0);
    EXPECT_EQ(GetLastError(), c.error);
  }
}

TEST(ModifiedUtf8, WritesAnsiTextOfAnyLengthWithItsTerminator) {
  // With the terminator these come to 1, 512 and 513 bytes.
  for (const int32_t length : {0, 511, 512}) {
    const std::string text(length, 'x');
    MemoryBoxStream stream;
    EXPECT_EQ(stream.WriteModifiedUtf8String(text.c_str()), S_OK);
    EXPECT_EQ(ToText(stream.bytes), text + '\0');
    EXPECT_EQ(GetModifiedUtf8Size(text.c_str()), length + 1);
  }
  EXPECT_EQ(GetModifiedUtf8Size(nullptr), 0);
  EXPECT_EQ(MemoryBoxStream().WriteModifiedUtf8String(nullptr), E_OUTOFMEMORY);
}

}  // namespace

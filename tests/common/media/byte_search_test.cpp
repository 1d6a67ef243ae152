/*
 * Checks the searches for start codes and for a box with a given tag anywhere in a run of bytes.
 */
#include "common/media/byte_search.h"

#include <gtest/gtest.h>

#include "common/fourcc.h"
#include "support/test_bytes.h"

TEST(ByteSearch, FindsStartCodes) {
  // The trailing part is the end of the data that could begin a start code continued in the next
  // buffer, so of three final zeros only two count. FindStartCode gives nothing when a single byte
  // follows the code.
  const struct {
    const char *bytes, *from, *behind, *trailing;
  } cases[] = {{"", "", "", ""},
               {"09 00 00 00 01 B3 07", "00 00 01 B3 07", "B3 07", ""},
               {"00 00 01 B3", "00 00 01 B3", "", ""},
               {"07 00 00 01", "00 00 01", "", "00 00 01"},
               {"00 01 00 00 00", "", "", "00 00"},
               {"00 00 02 00", "", "", "00"}};
  for (const auto& c : cases) {
    const Bytes bytes = Hex(c.bytes);
    EXPECT_EQ(ToBytes(FindNextStartCode(bytes)), Hex(c.from)) << c.bytes;
    EXPECT_EQ(ToBytes(FindStartCode(bytes)), Hex(c.behind)) << c.bytes;
    EXPECT_EQ(ToBytes(FindTrailingStartCode(bytes)), Hex(c.trailing)) << c.bytes;
  }
}

TEST(ByteSearch, FindsOnlyWholeBoxes) {
  // The size stands before the tag and counts both: 0x0A leaves 10 - 8 = 2 bytes of payload. A tag
  // with only three bytes before it has no size.
  const struct {
    const char* bytes;
    HRESULT result;
    const char* payload;
  } cases[] = {{"FF 0000000A 'avcC' 0102 03", S_OK, "0102"},
               {"0000000A 'avc' 0102", S_FALSE, ""},
               {"00000A 'avcC' 0102", VFW_E_INVALID_MEDIA_TYPE, ""},
               {"00000007 'avcC' 0102", VFW_E_INVALID_MEDIA_TYPE, ""},
               {"0000000B 'avcC' 0102", VFW_E_INVALID_MEDIA_TYPE, ""},
               {"FFFFFFFF 'avcC' 0102", VFW_E_INVALID_MEDIA_TYPE, ""}};
  for (const auto& c : cases) {
    const Bytes bytes = Hex(c.bytes);
    ByteView payload;
    EXPECT_EQ(FindTaggedBox(bytes, FourCC("avcC"), &payload), c.result) << c.bytes;
    EXPECT_EQ(ToBytes(payload), Hex(c.payload)) << c.bytes;
  }
}

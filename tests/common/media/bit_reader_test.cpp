/*
 * Checks bit reading in plain data and in NAL units, and Exp-Golomb decoding up to its limits.
 * Bits beyond the end read as zeros and turn Ok false.
 */
#include "common/media/bit_reader.h"

#include <gtest/gtest.h>

#include "support/test_bytes.h"

TEST(BitReader, ReadsFieldsAcrossBytesAndZerosBeyondTheEnd) {
  const Bytes bytes = Hex("A5 F0 00 00 03 81");
  BitReader reader(bytes);
  EXPECT_EQ(reader.ReadBits(0), 0u);
  EXPECT_TRUE(reader.ReadBit());
  EXPECT_EQ(reader.ReadBits(10), 0b0100101111u);
  reader.SkipBits(1);
  // Takes exactly the last 36 of the 48 bits, so Ok still holds afterwards.
  EXPECT_EQ(reader.ReadBits(36), 0x381u);
  EXPECT_TRUE(reader.Ok());
  reader.SkipBits(UINT64_MAX);
  EXPECT_EQ(reader.ReadBits(32), 0u);
  EXPECT_FALSE(reader.Ok());
}

TEST(BitReader, PassesOverEmulationPreventionInNalUnits) {
  // A removed 03 restarts the count of zeros: in 00 00 03 00 03 FF the second 03 follows a single
  // zero and stays.
  const struct {
    const char* payload;
    uint32_t bits;
  } cases[] = {{"7F 00 00 03 01", 0x7F000001},    {"00 00 03 00 00 03", 0},
               {"00 00 03 03 FF", 0x000003FF},    {"00 03 00 03", 0x00030003},
               {"00 00 03 00 03 FF", 0x00000003}, {"FF 00 00 03", 0xFF000000}};
  for (const auto& c : cases) {
    const Bytes payload = Hex(c.payload);
    EXPECT_EQ(RbspBitReader(payload).ReadBits(32), c.bits) << c.payload;
  }
}

TEST(BitReader, ReadsExpGolombCodesOfUpTo32Bits) {
  // 60 begins with the bits 011: one leading zero, then one bit behind the marker, so 2 - 1 + 1 =
  // 2. Eight zeros and no more data give 256 - 1 = 255 and fail.
  const struct {
    const char* code;
    uint32_t value;
    bool ok;
  } cases[] = {{"80", 0, true},
               {"60", 2, true},
               {"01 FE", 254, true},
               {"00000001 FFFFFFFE", 0xFFFFFFFE, true},
               {"00000000 FFFFFFFF FF", UINT32_MAX, false},
               {"00", 255, false},
               {"", 0, false}};
  for (const auto& c : cases) {
    const Bytes code = Hex(c.code);
    BitReader reader(code);
    EXPECT_EQ(reader.ReadUE(), c.value) << c.code;
    EXPECT_EQ(reader.Ok(), c.ok) << c.code;
  }
}

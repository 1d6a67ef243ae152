/*
 * Checks that numbers are read with the high byte first, objects as they lie in memory, and that a
 * failed read is final.
 */
#include "common/byte_cursor.h"

#include <gtest/gtest.h>

#include "support/test_bytes.h"

namespace {

TEST(ByteCursor, ReadsInOrderAndStaysFailedOnceAReadDoesNotFit) {
  const Bytes bytes = Hex("0102 030405 0600 0708");
  ByteCursor cursor(bytes);
  EXPECT_EQ(cursor.ReadU16(), 0x0102);
  EXPECT_EQ(cursor.ReadU24(), 0x030405u);
  EXPECT_EQ(cursor.ReadObject<uint16_t>(), 6);
  EXPECT_TRUE(cursor.Ok());
  EXPECT_EQ(cursor.ReadU32(), 0u);
  // Two bytes are still left, but the failed U32 rules out this read too.
  EXPECT_EQ(cursor.ReadU8(), 0);
  cursor.Skip(0);
  EXPECT_FALSE(cursor.Ok());
}

}  // namespace

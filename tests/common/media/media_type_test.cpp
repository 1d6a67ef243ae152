/*
 * Checks that a copied media type has a format block of its own and that typed access respects its
 * length.
 */
#include "common/media/media_type.h"

#include <gtest/gtest.h>

#include "support/test_bytes.h"

namespace {

TEST(MediaType, OwnsItsFormatBlockAndHandsOutOnlyStructuresThatFit) {
  CMediaType type;
  type.SetType(MEDIATYPE_Audio);
  ASSERT_EQ(type.SetFormat(Hex("0102")), S_OK);
  CMediaType copy;
  ASSERT_EQ(copy.Set(type), S_OK);
  EXPECT_TRUE(copy == type);

  ASSERT_NE(copy.ReallocFormatBuffer(4), nullptr);
  EXPECT_EQ(ToBytes(FormatBytes(copy)), Hex("01020000"));
  EXPECT_FALSE(copy == type);
  // No format type was set, so the longer block that breaks equality does not stop a partial
  // match.
  EXPECT_TRUE(copy.MatchesPartial(type));
  EXPECT_NE(FormatAs<uint32_t>(copy), nullptr);
  EXPECT_EQ(FormatAs<uint32_t>(type), nullptr);
}

}  // namespace

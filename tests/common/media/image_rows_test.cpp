/*
 * Checks copying of image rows with strides of either sign, and that bytes between the rows stay
 * untouched.
 */
#include "common/media/image_rows.h"

#include <gtest/gtest.h>

#include "support/test_bytes.h"

namespace {

TEST(ImageRows, AreCopiedInsideBothImagesWhicheverWayUpTheyAre) {
  const Bytes source = Hex("'abcdef'");
  // A negative stride starts at the last row in memory. In the fourth case ab goes to offset 4 and
  // de to 4 - 4 = 0, which leaves the dots between them.
  const struct {
    int sourceStart, sourceStride, start, stride, rows, bytesPerRow;
    const char* expected;
  } cases[] = {
      {0, 2, 0, 2, 3, 2, "abcdef"},   {4, -2, 4, -2, 3, -2, "abcdef"},
      {4, -2, 4, -2, 3, 2, "abcdef"}, {0, 3, 4, -4, 2, 2, "de..ab"},
      {0, 2, 0, 2, -1, 2, "......"},  {0, 2, 0, 3, 2, -2, "......"},
  };
  for (const auto& c : cases) {
    Bytes image(6, '.');
    EXPECT_EQ(CopyImageRows(&source[c.sourceStart], c.sourceStride, &image[c.start], c.stride,
                            c.rows, c.bytesPerRow),
              0);
    EXPECT_EQ(ToText(image), c.expected);
  }

  Bytes image(6);
  EXPECT_EQ(CopyImageRows(nullptr, 2, image.data(), 2, 3, 2), -1);
  CopyRowsFlipped(image.data(), source.data(), 2, 3);
  EXPECT_EQ(ToText(image), "efcdab");
}

}  // namespace

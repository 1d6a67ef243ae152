/*
 * Checks that a file is written only where none exists, so a second write to the same path fails
 * and leaves the bytes 01 02 alone.
 */
#include "common/file_io.h"

#include <gtest/gtest.h>

#include "support/scratch.h"

namespace {

TEST(WriteNewFile, NeverReplacesAFile) {
  const std::string path = ScratchPath("new.bin");
  EXPECT_FALSE(FileExistsA(path.c_str()));
  ASSERT_EQ(WriteNewFile(path.c_str(), Hex("0102")), S_OK);
  EXPECT_TRUE(FileExistsW(WideString(path.begin(), path.end()).c_str()));
  EXPECT_EQ(WriteNewFile(path.c_str(), Hex("03")), HRESULT_FROM_WIN32(ERROR_FILE_EXISTS));
  EXPECT_EQ(LoadFile(path), Hex("0102"));
}

}  // namespace

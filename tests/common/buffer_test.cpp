/*
 * Checks the growable byte buffers: exact growth, refused sizes, the final NUL of texts, failed
 * allocations and swapping. Several cases hand a buffer its own content as the source, and after a
 * refusal or failure the earlier content or the caller's values must be unchanged.
 */
#include "common/buffer.h"

#include <gtest/gtest.h>

#include "common/com_ptr.h"
#include "support/allocation_faults.h"
#include "support/test_bytes.h"

namespace {

TEST(Buffer, GrowsToExactlyTheSizeAskedForAndAppendsItsOwnBytes) {
  CHeapBuffer buffer;
  // Null data stands for zeros.
  ASSERT_EQ(buffer.Set(nullptr, 2), S_OK);
  ASSERT_EQ(buffer.AppendByte(7), S_OK);
  EXPECT_EQ(buffer.Capacity(), 3);
  // The source lies in the buffer itself, which must grow from 3 to 5 bytes, so the bytes have to
  // survive the move.
  ASSERT_EQ(buffer.Append(buffer.View().subspan(1)), S_OK);
  EXPECT_EQ(ToBytes(buffer.View()), Hex("000007 0007"));
}

TEST(Buffer, RefusesNegativeCountsAndTotalsBeyond31Bits) {
  CBuffer buffer;
  ASSERT_EQ(buffer.Set("ab", 2), S_OK);
  EXPECT_EQ(buffer.Append("x", -1), E_INVALIDARG);
  EXPECT_EQ(buffer.Set("x", -1), E_INVALIDARG);
  EXPECT_EQ(buffer.Reserve(-1), E_INVALIDARG);
  EXPECT_EQ(buffer.SetAttached("x", -1), E_INVALIDARG);
  // With the 2 bytes present the total would be INT32_MAX + 1. It must be refused before the
  // source is read, which is far shorter.
  EXPECT_EQ(buffer.Append("x", INT32_MAX - 1), E_OUTOFMEMORY);
  EXPECT_EQ(buffer.Swap(nullptr), E_POINTER);
  EXPECT_EQ(ToText(buffer.View()), "ab");
}

TEST(Buffer, KeepsOneNulBehindItsText) {
  CBuffer text;
  ASSERT_EQ(text.AppendChar('a'), S_OK);
  // The argument is the text being extended: "a" gains "12a".
  ASSERT_EQ(text.AppendFormat("%d%s", 12, text.Text()), S_OK);
  ASSERT_EQ(text.AppendWide(OLESTR("\u20AC"), -1, CP_UTF8), S_OK);
  ASSERT_EQ(text.AppendText(text), S_OK);
  EXPECT_EQ(ToBytes(text.View()), Hex("'a12a' E282AC 'a12a' E282AC 00"));

  ASSERT_EQ(text.SetWide(OLESTR("wider"), 4, CP_UTF8), S_OK);
  Bstr wide;
  ASSERT_EQ(text.ToBSTR(wide.Put(), CP_UTF8), S_OK);
  EXPECT_TRUE(wide.View() == OLESTR("wide"));

  ASSERT_EQ(text.Format("%S", wide.Get()), S_OK);
  // Puts a second NUL behind the text's own; trimming removes both and answers the 4 letters.
  ASSERT_EQ(text.AppendByte(0), S_OK);
  EXPECT_EQ(text.TrimNuls(), 4);
}

TEST(Buffer, AnswersOutOfMemoryAlsoForTheFinalNul) {
  CBuffer text;
  ASSERT_EQ(text.Reserve(2), S_OK);
  {
    const AllocationFault fault(0);
    // The two letters fit into the reserved bytes, their NUL does not.
    EXPECT_EQ(text.AppendWide(OLESTR("ab"), 2, CP_UTF8), E_OUTOFMEMORY);
  }
  const uint8_t more[] = {1};
  const uint8_t* bytes = more;
  int32_t count = 1;
  const AllocationFault fault(0);
  EXPECT_EQ(text.AppendAndGet(&bytes, &count), E_OUTOFMEMORY);
  EXPECT_EQ(bytes, more);
  EXPECT_EQ(count, 1);
}

TEST(Buffer, TakesItsAttachedBufferAlongInASwap) {
  CBuffer first, second;
  ASSERT_EQ(first.SetAttached("abc", 3), S_OK);
  ASSERT_EQ(first.Swap(&second), S_OK);
  const uint8_t* bytes = nullptr;
  int32_t count = 0;
  second.GetAttached(&bytes, &count);
  EXPECT_EQ(ToText({bytes, static_cast<size_t>(count)}), "abc");
  ASSERT_EQ(second.SetAttached(nullptr, 3), S_OK);
  second.GetAttached(&bytes, &count);
  EXPECT_EQ(bytes, nullptr);
  EXPECT_EQ(count, 0);
}

}  // namespace

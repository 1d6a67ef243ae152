/*
 * Checks the reading of ISO boxes, descriptor lengths and the movie header. Most cases run the
 * same bytes twice, through a ByteCursor in memory and through a SourceCursor on a MemorySource,
 * because the two paths must agree except where a source may promise more than it holds. Inputs
 * are spelled as text, in which #n is a 32-bit number, *n a run of n bytes and [type ...] a box
 * with its size worked out.
 */
#include "common/isoread/box.h"

#include "common/fourcc.h"
#include "common/isoread/descriptor_length.h"
#include "common/isoread/movie_header.h"
#include "common/isoread/sample_entry.h"
#include "support/memory_source.h"
#include "support/spelled_boxes.h"

namespace {

TEST(Box, TakesEveryFormOfHeaderFromMemoryAndFromASource) {
  // A size of 1 moves the real size to the 64 bits after the type, and uuid adds 16 bytes of type,
  // so the smallest valid sizes are 8, 16 and 24. The box of 17 has just 16 bytes: memory can tell
  // at once, while a source finds out when the payload is read.
  const struct {
    const char* spelling;
    HRESULT inMemory, inSource;
    size_t headerSize, payloadSize;
  } cases[] = {
      {"#16 'abcd' *9", S_OK, S_OK, 8, 8},
      {"#1 'abcd' #0 #24 *8", S_OK, S_OK, 16, 8},
      {"#24 'uuid' *15 07", S_OK, S_OK, 24, 0},
      {"#17 'abcd' *8", STG_E_INVALIDHEADER, S_OK, 8, 9},
      {"#7 'abcd' *8", STG_E_INVALIDHEADER, STG_E_INVALIDHEADER, 0, 0},
      {"#1 'abcd' #0 #15 *8", STG_E_INVALIDHEADER, STG_E_INVALIDHEADER, 0, 0},
      {"#23 'uuid' *16", STG_E_INVALIDHEADER, STG_E_INVALIDHEADER, 0, 0},
      {"#16 'abc'", STG_E_INVALIDHEADER, STG_E_INVALIDHEADER, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spelling);
    MemorySource source(Boxes(c.spelling));
    ByteCursor bytes(source.bytes);
    SourceCursor range = WholeSource(&source);
    Box parsed, read;
    EXPECT_EQ(parsed.ParseHeader(&bytes), c.inMemory);
    EXPECT_EQ(read.ReadHeader(&range), c.inSource);
    // The checks below also cover parsed in the case of 17, where ParseHeader fails but has
    // already passed the header and taken the size.
    if (c.inSource != S_OK) continue;
    EXPECT_EQ(bytes.Position(), c.headerSize);
    EXPECT_EQ(range.Position(), static_cast<int64_t>(c.headerSize));
    for (const Box* box : {&parsed, &read}) {
      EXPECT_EQ(box->PayloadSize(), c.payloadSize);
      EXPECT_EQ(box->ExtendedType()[15], box->Type() == FourCC("uuid") ? 7 : 0);
    }
    // The first cursor has moved past the header, so a new one is needed.
    ByteCursor again(source.bytes);
    EXPECT_EQ(SampleEntry::CheckChildHeader(&parsed, &again),
              c.inMemory == S_OK ? S_OK : VFW_E_INVALID_FILE_FORMAT);
  }
}

TEST(Box, PassesOnWhatTheSourceAnswers) {
  MemorySource source(Hex("00000010 'ab'"));
  // The range claims 100 bytes although the source has 6. The copy is made before the first read,
  // so both cursors start at 0.
  SourceCursor endsEarly(&source, 0, 100), fails = endsEarly;
  EXPECT_EQ(Box().ReadHeader(&endsEarly), S_FALSE);
  source.readFailure = E_ACCESSDENIED;
  EXPECT_EQ(Box().ReadHeader(&fails), E_ACCESSDENIED);
}

TEST(Box, ReadsNoMoreOfAPayloadThanTheSourceHolds) {
  const Bytes contents = Noise(40'001, 1);
  // The last size is the largest signed 64-bit number. Memory must therefore grow with the bytes
  // that arrive, not with the size that is stated.
  const struct {
    const char* header;
    HRESULT result;
    size_t size;
  } cases[] = {{"#5008 'abcd'", S_OK, 5000},
               {"#0 'abcd'", S_OK, contents.size()},
               {"#1 'abcd' 7FFFFFFF FFFFFFFF", S_FALSE, contents.size()}};
  for (const auto& c : cases) {
    // A source that does not tell its length must lead to the same results.
    for (const bool tellsLength : {true, false}) {
      MemorySource source(Join({Boxes(c.header), contents}));
      source.tellsLength = tellsLength;
      SourceCursor cursor(&source, 0, std::ssize(source.bytes));
      Box box;
      ASSERT_EQ(box.ReadHeader(&cursor), S_OK);
      EXPECT_EQ(box.ReadPayload(&cursor), c.result) << c.header;
      EXPECT_EQ(ToBytes(box.Payload()), ToBytes(ByteView(contents).first(c.size))) << c.header;
      EXPECT_EQ(cursor.Position(), static_cast<int64_t>(Boxes(c.header).size() + c.size));
    }
  }
}

TEST(Box, KeepsWhatTheSourceGaveWhenItsLengthPromisedMore) {
  const Bytes contents = Noise(3000, 2);
  for (const char* header : {"#5008 'abcd'", "#0 'abcd'"}) {
    MemorySource source(Join({Boxes(header), contents}));
    source.missingBytes = 3000;
    SourceCursor cursor(&source, 0, 6008);
    Box box;
    ASSERT_EQ(box.ReadHeader(&cursor), S_OK);
    EXPECT_EQ(box.ReadPayload(&cursor), S_FALSE) << header;
    EXPECT_EQ(ToBytes(box.Payload()), contents) << header;
    // The cursor goes to the stated end of the box, 5008, and not to 3008 where the data ran out.
    // A box of size 0 ends where the range does.
    EXPECT_EQ(cursor.Position(), box.RunsToEnd() ? 6008 : 5008) << header;
  }
}

TEST(FullBox, NeedsRoomForItsVersionAndFlags) {
  // The second box has 2 of the 4 bytes it needs. The bytes after it could fill the gap, so the
  // failure must come from the end of the box, not of the input.
  MemorySource source(Boxes("[abcd 01020304 FF] [abcd 0000] *8"));
  SourceCursor range = WholeSource(&source);
  ByteCursor bytes(source.bytes);
  FullBox read, parsed;
  ASSERT_EQ(read.ReadHeader(&range), S_OK);
  ASSERT_EQ(parsed.ParseHeader(&bytes), S_OK);
  for (const FullBox* box : {&read, &parsed}) {
    EXPECT_EQ(std::tuple(box->Version(), box->Flags(), box->PayloadSize()),
              std::tuple(1U, 0x020304U, 1U));
  }
  read.SkipInSource(&range);
  parsed.Skip(&bytes);
  EXPECT_EQ(read.ReadHeader(&range), VFW_E_INVALID_FILE_FORMAT);
  EXPECT_EQ(parsed.ParseHeader(&bytes), VFW_E_INVALID_FILE_FORMAT);
}

TEST(ForEachChildBox, VisitsWhileMoreThanEightBytesAreLeft) {
  // An empty box takes exactly 8 bytes, so it is not visited in last place, as with dddd. bbbb
  // with size 0 swallows the next box, 8 + 1 = 9 bytes. S_FALSE from the callback ends the walk as
  // a success, before the bad header, while a failure is passed on.
  const struct {
    const char* spelling;
    const char* visited;
    HRESULT result;
  } cases[] = {
      {"[aaaa]", "", S_OK},
      {"[aaaa] 00", "a0", S_OK},
      {"[aaaa 01] [bbbb] [cccc 0102] [dddd]", "a1b0c2", S_OK},
      {"[aaaa] #0 'bbbb' [cccc 01]", "a0b9", S_OK},
      {"[stop] #7 'bbbb' 00", "s0", S_OK},
      {"[fail] [bbbb 00]", "f0", E_ABORT},
      {"[aaaa] #10 'bbbb' 00", "a0", STG_E_INVALIDHEADER},
  };
  for (const auto& c : cases) {
    std::string visited;
    const HRESULT hr = ForEachChildBox(Boxes(c.spelling), [&](const Box& box, ByteView payload) {
      visited += static_cast<char>(box.Type() >> 24) + std::to_string(payload.size());
      return box.Type() == FourCC("stop") ? S_FALSE : box.Type() == FourCC("fail") ? E_ABORT : S_OK;
    });
    EXPECT_EQ(hr, c.result) << c.spelling;
    EXPECT_EQ(visited, c.visited);
  }
}

TEST(DescriptorLengthReader, StopsAtTheLastByteOrBeforeTheLimit) {
  // Each byte adds 7 bits: 81 05 is 1 * 128 + 5 = 133. A third FF would give 2097151, over the
  // limit of 20000, so the length stays at 16383. A lone 81 promises another byte, and its 1 has
  // already moved up to 128 when the input ends.
  const struct {
    const char* spelling;
    HRESULT result;
    uint64_t length;
  } cases[] = {
      {"80 80 81 05 7F", S_OK, 133}, {"FF FF FF", S_OK, 16383}, {"81", STG_E_INVALIDHEADER, 128}};
  for (const auto& c : cases) {
    MemorySource source(Hex(c.spelling));
    ByteCursor bytes(source.bytes);
    SourceCursor range = WholeSource(&source);
    DescriptorLengthReader parsed(20'000), read(20'000);
    EXPECT_EQ(parsed.Parse(&bytes), c.result);
    EXPECT_EQ(read.Read(&range), c.result);
    EXPECT_EQ(parsed.Length(), c.length);
    EXPECT_EQ(read.Length(), c.length);
  }
}

TEST(MovieHeader, GivesItsDurationInReferenceTime) {
  // 1500 / 600 is 2.5 seconds. Version 1 has a 64-bit duration, here 900 * 2^32, which would
  // overflow if multiplied by 10,000,000 before the division by 90000. A time scale of 0 gives 0.
  const struct {
    const char* times;
    REFERENCE_TIME duration;
  } cases[] = {{"#0 *8 #600 #1500", 25'000'000},
               {"01000000 *16 #90000 #900 #0", int64_t{100'000} << 32},
               {"#0 *8 #0 #1500", 0}};
  for (const auto& c : cases) {
    MemorySource source(Boxes(std::string("[mvhd ") + c.times + " *16 #7 *60]"));
    ByteCursor bytes(source.bytes);
    MovieHeader parsed, read;
    ASSERT_EQ(parsed.Parse(&bytes), S_OK);
    // Parse takes the box with its header, but Read wants the payload alone, hence the start at 8.
    ASSERT_EQ(read.Read(SourceCursor(&source, 8, std::ssize(source.bytes) - 8)), S_OK);
    EXPECT_TRUE(bytes.AtEnd());
    EXPECT_EQ(parsed.Duration(), c.duration);
    EXPECT_EQ(read.Duration(), c.duration);
    EXPECT_EQ(read.Matrix()[0], 7U);
  }
}

}  // namespace

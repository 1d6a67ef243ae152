/*
 * Pins the bytes of the file type box, the movie, track and media headers, the edit list and some
 * small boxes. They are compared either whole, as hex text, or through BoxWords as the 32-bit
 * words after the box header. Several tests sit on the border where a box moves from version 0,
 * with 32-bit times and durations, to version 1 with 64-bit ones.
 */
#include <numeric>

#include "isomux/boxes/file_boxes.h"
#include "isomux/boxes/header_boxes.h"
#include "isomux/boxes/media_boxes.h"
#include "isomux/boxes/track_boxes.h"
#include "support/box_finder.h"
#include "support/memory_box_stream.h"

namespace {

using Words = std::vector<uint32_t>;

// The identity matrix. Its last column is in 2.30 fixed point and the rest in 16.16, so one is
// 40000000 in the corner and 00010000 elsewhere.
const std::string kUnity =
    "00010000 00000000 00000000 00000000 00010000 00000000 00000000 00000000 40000000";

TEST(FileTypeBox, KeepsTheFirstSixteenBrands) {
  // Four more than are kept; the surplus is dropped from the end.
  Words brands(20);
  std::iota(brands.begin(), brands.end(), 1);
  EXPECT_EQ(BoxWords(Written(CFileTypeBox(77, 88, brands)), "ftyp"),
            (Words{77, 88, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
}

TEST(HeaderBoxes, MoveToVersion1WhenTheDurationOutgrows32Bits) {
  CMovieHeaderBox movie(0, 0xA1, 0xA2);
  movie.SetNextTrackId(3);
  CTrackHeaderBox track(0, 7, 2, 0x0100, 320 << 16, 240 << 16, 0xA1, 0xA2);
  CMediaHeaderBox media(0, 48000, 0xA1, 0xA2, "und");
  // Holds references, so the same box is written in both versions. Three fields grow by 4 bytes
  // each, which makes each box 12 bytes longer, as from 6C to 78; the rest stays as it was.
  const struct {
    CTimedHeaderBox& box;
    std::string version0, version1, rest;
  } cases[] = {
      {movie, "0000006C 'mvhd' 00000000 000000A1 000000A2 00015F90 FFFFFFFF",
       "00000078 'mvhd' 01000000 00000000000000A1 00000000000000A2 00015F90 0000000100000000",
       "00010000 0100 0000 0000000000000000" + kUnity + std::string(48, '0') + "00000003"},
      {track, "0000005C 'tkhd' 00000007 000000A1 000000A2 00000002 00000000 FFFFFFFF",
       "00000068 'tkhd' 01000007 00000000000000A1 00000000000000A2 00000002 00000000"
       "0000000100000000",
       "0000000000000000 0000 0000 0100 0000" + kUnity + "01400000 00F00000"},
      {media, "00000020 'mdhd' 00000000 000000A1 000000A2 0000BB80 FFFFFFFF",
       "0000002C 'mdhd' 01000000 00000000000000A1 00000000000000A2 0000BB80 0000000100000000",
       "55C4 0000"},
  };
  for (const auto& c : cases) {
    // The largest duration that version 0 can hold.
    c.box.SetDuration(0xFFFFFFFF);
    EXPECT_EQ(Written(c.box), Hex(c.version0 + c.rest));
    c.box.SetDuration(0x100000000);
    EXPECT_EQ(Written(c.box), Hex(c.version1 + c.rest));
  }
}

TEST(HeaderBoxes, KeepTimesAfter2040) {
  // Times count seconds from 1904 and pass 32 bits in 2040. One late time widens all the fields:
  // 0x100000005 becomes the words 1 and 5, and the small time 6 becomes 0 and 6.
  EXPECT_EQ(BoxWords(Written(CMediaHeaderBox(0, 600, 0x100000005, 6, "und")), "mdhd"),
            (Words{0x01000000, 1, 5, 0, 6, 600, 0, 0, 0x55C40000}));
  EXPECT_EQ(CMovieHeaderBox(0, 5, 0x100000006).GetVersion(), 1);
}

TEST(MediaHeaderBox, PacksThreeLetterLanguagesAndFallsBackToEnglish) {
  // Each letter is stored in 5 bits as its distance from 0x60. For fra these are 6, 18 and 1, so
  // (6 << 10) + (18 << 5) + 1 gives 0x1A41. Null or any length but three gives eng, 0x15C7.
  const struct {
    const char* language;
    uint16_t packed;
  } cases[] = {{"fra", 0x1A41}, {nullptr, 0x15C7}, {"en", 0x15C7}, {"fran", 0x15C7}};
  for (const auto& c : cases) {
    const Bytes box = Written(CMediaHeaderBox(0, 1000, 0, 0, c.language));
    EXPECT_EQ(BoxWords(box, "mdhd").back() >> 16, c.packed);
  }
}

TEST(TrackHeaderBox, TurnsThePictureByQuarters) {
  constexpr uint32_t kOne = 0x10000, kMinusOne = 0xFFFF0000, kW = 1920 << 16, kH = 1080 << 16;
  // A turn about the origin moves the picture out of view, and the last row shifts it back: at 90
  // degrees x becomes height - y, and y becomes x. An angle such as 45 leaves the picture upright.
  const struct {
    uint32_t degrees;
    Words matrix;
  } cases[] = {
      {90, {0, kOne, 0, kMinusOne, 0, 0, kH, 0, 0x40000000}},
      {180, {kMinusOne, 0, 0, 0, kMinusOne, 0, kW, 0, 0x40000000}},
      {270, {0, kMinusOne, 0, kOne, 0, 0, kH, kW, 0x40000000}},
      {45, {kOne, 0, 0, 0, kOne, 0, 0, 0, 0x40000000}},
  };
  CTrackHeaderBox box(0, 7, 1, 0, kW, kH, 0, 0);
  for (const auto& c : cases) {
    // The same box is turned each time, so a call must replace the last rotation, not add to it.
    box.SetRotation(c.degrees);
    const Words words = BoxWords(Written(box), "tkhd");
    // Ten words come before the matrix in version 0, and width and height follow it.
    EXPECT_EQ(Words(words.begin() + 10, words.end() - 2), c.matrix) << c.degrees;
  }
}

TEST(EditListBox, HoldsAnEmptyEditAndMovesToVersion1WhenAValueNeedsIt) {
  constexpr uint32_t kRate = 0x10000, kAllSet = 0xFFFFFFFF;
  // Durations are unsigned but media times signed, so version 0 ends at 0xFFFFFFFF and 0x7FFFFFFF.
  // One larger value widens both entries. The empty edit's media time has all bits set at either
  // width and does not itself call for version 1.
  const struct {
    uint64_t duration;
    int64_t mediaTime;
    Words words;
  } cases[] = {
      {0xFFFFFFFF, 0x7FFFFFFF, {0, 2, 500, kAllSet, kRate, kAllSet, 0x7FFFFFFF, kRate}},
      {0x100000002, 3, {1 << 24, 2, 0, 500, kAllSet, kAllSet, kRate, 1, 2, 0, 3, kRate}},
      {2, 0x80000000, {1 << 24, 2, 0, 500, kAllSet, kAllSet, kRate, 0, 2, 0, 0x80000000, kRate}},
  };
  for (const auto& c : cases) {
    CEditListBox box(0);
    EXPECT_EQ(box.AddEntry(500, CEditListBox::kEmptyEdit), S_OK);
    EXPECT_EQ(box.AddEntry(c.duration, c.mediaTime), S_OK);
    EXPECT_EQ(BoxWords(Written(box), "elst"), c.words);
  }
}

TEST(HandlerReferenceBox, IsNamedAfterItsType) {
  const struct {
    uint32_t type;
    std::string name;
  } cases[] = {{FourCC("vide"), "Video Media Handler"},
               {FourCC("soun"), "Audio Media Handler"},
               {FourCC("sbtl"), "Subtitle Media Handler"},
               {FourCC("text"), ""}};
  for (const auto& c : cases) {
    // The name ends with a zero byte, which is there even when the type has no name.
    EXPECT_EQ(ToBytes(FindPayload(Written(CHandlerReferenceBox(c.type)), "hdlr")),
              Join({Bytes(8), BigEndian<4>(c.type), Bytes(12), BytesOfText(c.name), Bytes(1)}));
  }
}

TEST(SmallBoxes, HaveTheirStandardLayouts) {
  EXPECT_EQ(Written(CVideoMediaHeaderBox()), Hex("00000014 'vmhd' 00000001 0000 000000000000"));
  EXPECT_EQ(Written(CSoundMediaHeaderBox()), Hex("00000010 'smhd' 00000000 0000 0000"));
  EXPECT_EQ(Written(CNullMediaHeaderBox()), Hex("0000000C 'nmhd' 00000000"));
  EXPECT_EQ(Written(CChapterReferenceBox(3)), Hex("0000000C 'chap' 00000003"));

  CDataReferenceBox references;
  // An entry for the same file has no location and takes 12 bytes, while the other carries an
  // empty string and takes 13. With 16 bytes in front the total is 41, or 0x29.
  references.Add<CDataEntryUrlBox>(CDataEntryUrlBox::kSameFile);
  references.Add<CDataEntryUrlBox>(0);
  EXPECT_EQ(Written(references), Hex("00000029 'dref' 00000000 00000002"
                                     "0000000C 'url ' 00000001 0000000D 'url ' 00000000 00"));
}

}  // namespace

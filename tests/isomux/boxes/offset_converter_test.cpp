/*
 * Checks the composition offsets that the converter works out from picture types in decoding
 * order. Derive feeds it one picture at a time, calls Finish, and returns the box's entries with
 * the smallest composition time.
 */
#include "isomux/boxes/offset_converter.h"

#include "support/box_finder.h"
#include "support/memory_box_stream.h"

namespace {

using Words = std::vector<uint32_t>;

struct Offsets {
  Words entries;  // count, offset, ...
  uint32_t smallestTime;
};

// Types are spelled ?, I, P, B, and X for a number that is no type. Durations default to 10.
Offsets Derive(std::string_view types, Words durations = {}) {
  durations.resize(types.size(), 10);
  CCompositionTimeToSampleBox box;
  CPictureTypeToOffsetConverter converter;
  for (size_t i = 0; i < types.size(); ++i) {
    // The place in the string becomes the enumeration value, so the letters must follow the order
    // of PictureType.
    const auto type = static_cast<PictureType>(std::string_view("?IPBX").find(types[i]));
    EXPECT_EQ(converter.Convert(&box, type, durations[i]), S_OK);
  }
  converter.Finish(&box);
  // Two words, version and count, precede the entries. A box not in use gets two zeros instead,
  // which leaves no entries.
  const Words words = box.IsInUse() ? BoxWords(Written(box), "ctts") : Words(2);
  return {Words(words.begin() + 2, words.end()), converter.GetSmallestCompositionTime()};
}

TEST(OffsetConverter, ShowsEachAnchorAfterTheBPicturesThatFollowIt) {
  // In IPBBPP the pictures are decoded at 0 10 20 30 40 50 and shown at 10 40 20 30 50 60. The
  // delay of 10 keeps the offsets of the B pictures from falling below zero.
  const struct {
    const char* types;
    Words entries;
  } cases[] = {
      {"IPBBPP", {1, 10, 1, 30, 2, 0, 1, 10, 1, 10}},
      {"IPBBPBB", {1, 10, 1, 30, 2, 0, 1, 30, 2, 0}},  // ends on B pictures
      {"IBP", {1, 20, 1, 0, 1, 10}},                   // an open group
      {"IPB?BXP", {1, 10, 1, 20, 1, 0, 1, 20, 1, 0, 1, 10, 1, 10}},
      {"BBIPB", {1, 10, 1, 10, 1, 10, 1, 20, 1, 0}},
  };
  for (const auto& c : cases) {
    const Offsets offsets = Derive(c.types);
    EXPECT_EQ(offsets.entries, c.entries) << c.types;
    EXPECT_EQ(offsets.smallestTime, 10u) << c.types;
  }
}

TEST(OffsetConverter, LeavesTheBoxOutWhenNothingIsReordered) {
  // In BBIP the B pictures have no anchor before them, so nothing changes places.
  for (const char* types : {"", "IPP?I", "BBIP"}) {
    const Offsets offsets = Derive(types);
    EXPECT_EQ(offsets.entries, Words()) << types;
    EXPECT_EQ(offsets.smallestTime, 0u) << types;
  }
}

TEST(OffsetConverter, DelaysAllPicturesAlikeWhenDurationsVary) {
  // Decoded at 0 100 110 130 160 165 172, and so shown 20 after 0 130 100 110 165 160 172.
  const Offsets offsets = Derive("IPBBPBP", {100, 10, 20, 30, 5, 7, 9});
  // The delay is the smallest that suffices: the B picture decoded at 130 but due at 110 needs 20,
  // the other two 10 and 5.
  EXPECT_EQ(offsets.entries, (Words{1, 20, 1, 50, 1, 10, 1, 0, 1, 25, 1, 15, 1, 20}));
  EXPECT_EQ(offsets.smallestTime, 20u);
}

TEST(OffsetConverter, ReportsThatMemoryRanOut) {
  CCompositionTimeToSampleBox box;
  CPictureTypeToOffsetConverter converter;
  const AllocationFault fault(0);
  EXPECT_EQ(converter.Convert(&box, PictureType::I, 10), E_OUTOFMEMORY);
}

}  // namespace

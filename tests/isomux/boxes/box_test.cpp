/*
 * Checks how a tree of boxes writes itself: a header with size and type, then the fields, then the
 * children in the order they were added. Small trees and a table of sizes pin the exact header
 * bytes. AddEveryBox builds one large tree, which the last two tests write again and again while a
 * later write or a later allocation fails each time, to see that the failure reaches the caller.
 */
#include "isomux/boxes/box.h"

#include "isomux/boxes/audio_sample_entries.h"
#include "isomux/boxes/file_boxes.h"
#include "isomux/boxes/header_boxes.h"
#include "isomux/boxes/media_boxes.h"
#include "isomux/boxes/psp_boxes.h"
#include "isomux/boxes/sample_tables.h"
#include "isomux/boxes/text_sample_entries.h"
#include "isomux/boxes/track_boxes.h"
#include "isomux/boxes/visual_sample_entries.h"
#include "support/memory_box_stream.h"

namespace {

// Every class that writes fields, under one root.
HRESULT AddEveryBox(CBox& root) {
  static constexpr uint32_t kBrands[] = {FourCC("isom")};
  const ByteView config = kDefaultColorBox;
  root.Add<CFileTypeBox>(kBrands[0], 0, kBrands);
  root.Add<CMovieHeaderBox>(0, 1, 2);
  root.Add<CTrackHeaderBox>(1, 7, 1, 0, 0, 0, 1, 2);
  root.Add<CMediaHeaderBox>(0, 1000, 1, 2, "und");
  root.Add<CChapterReferenceBox>(3);
  root.Add<CHandlerReferenceBox>(FourCC("vide"));
  root.Add<CVideoMediaHeaderBox>();
  root.Add<CSoundMediaHeaderBox>();
  root.Add<CDataReferenceBox>()->Add<CDataEntryUrlBox>(0);
  root.Add<CMP4AudioSampleEntry>(2, 16, 0, 0, 0, 0, config);
  root.Add<CAMRAudioSampleEntry>(1, 16, 0);
  root.Add<CGenericAudioSampleEntry>(FourCC("sowt"), 2, 16, 0, config);
  root.Add<CMP4VisualSampleEntry>(16, 16, 0, 0, 0, config)->Add<CPixelAspectRatio>(4, 3);
  root.Add<CH263VisualSampleEntry>(16, 16)->Add<CFieldInformation>(1);
  root.Add<CGenericVisualSampleEntry>(FourCC("avc1"), 16, 16, config);
  root.Add<CTextSampleEntry>();
  root.Add<CTX3GSampleEntry>();
  root.Add<CProfBox>(FourCC("avc1"));
  root.Add<CPSPMovieBox>(SYSTEMTIME{});
  root.Add<CPSPTrackBox>();
  // The tables report a lack of memory as a result, while Add throws, so callers have to be ready
  // for both.
  RETURN_IF_FAILED(root.Add<CEditListBox>(0)->AddEntry(1, 2));
  RETURN_IF_FAILED(root.Add<CTimeToSampleBox>()->AddDelta(1));
  RETURN_IF_FAILED(root.Add<CSyncSampleBox>()->AddSyncSample(1));
  RETURN_IF_FAILED(root.Add<CSampleToChunkBox>()->AddChunk(1, 1, 1));
  RETURN_IF_FAILED(root.Add<CChunkOffsetBox>()->AddChunkOffset(1));
  auto* offsets = root.Add<CCompositionTimeToSampleBox>();
  // Without this the box would be left out when the tree is written.
  offsets->SetInUse();
  RETURN_IF_FAILED(offsets->AddEntry(1));
  auto* sizes = root.Add<CSampleSizeBox>();
  // The sizes differ, so one common size cannot stand in for the long table.
  for (uint32_t size = 0; size < 5000; ++size) RETURN_IF_FAILED(sizes->AddSampleSize(size));
  return root.Add<CGenericBox>(FourCC("free"))->Set(config);
}

TEST(Box, WritesItsChildrenInOrderAndLeavesAbsentOnesOut) {
  CBox root(FourCC("root"));
  CBox* first = root.Add<CBox>(FourCC("one "));
  // A generic box whose content was not set is left out, and its child goes with it.
  root.Add<CGenericBox>(FourCC("none"))->Add<CBox>(FourCC("lost"));
  root.Add<CBox>(GuidLiteral("00010203-0405-0607-0809-0A0B0C0D0E0F"));
  ASSERT_EQ(first->Add<CGenericBox>(FourCC("data"))->Set(Hex("ABCD")), S_OK);

  EXPECT_EQ(first->GetParent(), &root);
  // The absent box still counts as a child; it is missing from the output alone.
  EXPECT_EQ(root.GetChildCount(), 3u);
  // Sizes add up from the inside: 8 + 2 is 0x0A, 8 + 10 is 0x12, the uuid box takes 8 + 16 = 0x18,
  // and the root 8 + 18 + 24 = 0x32.
  EXPECT_EQ(Written(root), Hex("00000032 'root' 00000012 'one ' 0000000A 'data' ABCD"
                               "00000018 'uuid' 000102030405060708090A0B0C0D0E0F"));

  root.DeleteChildren();
  root.Add<CTextSampleModifierBox>(FourCC("hlit"));
  EXPECT_EQ(Written(root), Hex("00000010 'root' 00000008 'hlit'"));
}

TEST(Box, TakesTheLargeHeaderWhenItsSizeNeedsItOrWhenAsked) {
  // The size includes the header: 1000 + 8 is 0x3F0, and 1000 + 16 is 0x3F8. A payload of
  // 0xFFFFFFF7 just fits with 8 bytes of header. One byte more takes the 16-byte form, with a 1 in
  // the place of the size and 0x100000008 after the type.
  const struct {
    uint64_t payload;
    bool large;
    const char* header;
  } cases[] = {
      {1000, false, "000003F0 'mdat'"},
      {1000, true, "00000001 'mdat' 00000000000003F8"},
      {0xFFFFFFF7, false, "FFFFFFFF 'mdat'"},
      {0xFFFFFFF8, false, "00000001 'mdat' 0000000100000008"},
  };
  for (const auto& c : cases) {
    CMediaDataBox box(0, c.large);
    box.SetPayloadSize(c.payload);
    MemoryBoxStream stream;
    EXPECT_EQ(box.Write(&stream), S_OK);
    EXPECT_EQ(stream.bytes, Hex(c.header));
    EXPECT_EQ(box.GetHeaderSize(), stream.bytes.size());
  }

  CBox parent(FourCC("root"));
  parent.Add<CMediaDataBox>(0xFFFFFFF7, false);
  // The child fills 0xFFFFFFFF bytes, so the parent outgrows 32 bits and needs 16 bytes for its
  // own header.
  EXPECT_EQ(parent.GetSize(), 0xFFFFFFFFull + 16);
}

TEST(Box, NeedsASinkThatWrites) {
  CMovieHeaderBox box(0, 0, 0);
  CBoxStream base;
  EXPECT_EQ(box.Write(nullptr), E_POINTER);
  EXPECT_EQ(box.WriteChildren(nullptr), E_POINTER);
  EXPECT_EQ(box.Write(&base), E_NOTIMPL);
}

TEST(Box, StopsAtWhicheverWriteFailsAndAnswersItsResult) {
  CBox root(FourCC("root"));
  ASSERT_EQ(AddEveryBox(root), S_OK);
  MemoryBoxStream whole;
  ASSERT_EQ(root.Write(&whole), S_OK);

  for (size_t failing = 0; failing < whole.writeCount; ++failing) {
    MemoryBoxStream stream;
    stream.failingWrite = failing;
    ASSERT_EQ(root.Write(&stream), MemoryBoxStream::kFailure) << failing;
    // The count includes the failed write, so nothing was attempted after it.
    ASSERT_EQ(stream.writeCount, failing + 1);
  }
}

TEST(Box, IsWrittenWholeOrReportsThatMemoryRanOut) {
  CBox reference(FourCC("root"));
  ASSERT_EQ(AddEveryBox(reference), S_OK);
  const Bytes expected = Written(reference);

  // Has no bound, because the loop ends with the first run that finishes before its fault strikes.
  for (size_t index = 0;; ++index) {
    CBox root(FourCC("root"));
    MemoryBoxStream stream;
    const AllocationFault fault(index);
    HRESULT hr = CatchOutOfMemory([&] { return AddEveryBox(root); });
    if (SUCCEEDED(hr)) hr = root.Write(&stream);

    // The checks may allocate as well and must not trip the fault.
    const AllocationFaultPause pause;
    // Either the bytes are complete or the lack of memory is reported; a short file with S_OK is
    // the case to catch.
    ASSERT_TRUE(hr == S_OK ? stream.bytes == expected : hr == E_OUTOFMEMORY) << index;
    if (!fault.Struck()) {
      EXPECT_EQ(hr, S_OK);
      break;
    }
  }
}

}  // namespace

/*
 * Checks the texts that traces show for media type GUIDs and window messages, and the bounded wide
 * formatting. The GUID names are compared with the platform's own constants.
 */
#include <gtest/gtest.h>

#include "common/guid_names.h"
#include "common/wide_format.h"
#include "common/window_message_names.h"

namespace {

// The toolchain lacks the two caption types, and its MEDIATYPE_URL_STREAM spells 'mlrt', not
// 'urls'.
TEST(WindowsNames, GuidsAreThoseThatThePlatformKnowsByTheseNames) {
// Takes the expected name from the constant's own spelling, so value and name cannot drift apart
// here.
#define NAMED(guid) std::pair<GUID, const char*>(guid, #guid)
  for (const auto& [guid, name] :
       {NAMED(MEDIATYPE_Video), NAMED(MEDIATYPE_Audio), NAMED(MEDIATYPE_Text),
        NAMED(MEDIATYPE_Midi), NAMED(MEDIATYPE_Interleaved), NAMED(MEDIATYPE_File),
        NAMED(MEDIATYPE_ScriptCommand), NAMED(MEDIATYPE_AUXLine21Data), NAMED(MEDIATYPE_VBI),
        NAMED(MEDIATYPE_Timecode)}) {
    EXPECT_STREQ(MajorTypeName(guid), name);
  }
  for (const auto& [guid, name] :
       {NAMED(FORMAT_VideoInfo), NAMED(FORMAT_VideoInfo2), NAMED(FORMAT_WaveFormatEx),
        NAMED(FORMAT_MPEG2Video), NAMED(FORMAT_MPEG2Audio), NAMED(FORMAT_DVD_LPCMAudio),
        NAMED(FORMAT_DolbyAC3), NAMED(FORMAT_DvInfo), NAMED(FORMAT_None), NAMED(FORMAT_MPEGVideo),
        NAMED(FORMAT_MPEGStreams)}) {
    EXPECT_STREQ(FormatTypeName(guid), name);
  }
#undef NAMED
}

TEST(WindowsNames, MessagesAreKnownRegisteredOrNumbered) {
  EXPECT_STREQ(WindowMessageName(0x0100), "WM_KEYDOWN");
  EXPECT_STREQ(WindowMessageName(0x0400), "0x00000400");
  // Windows hands out registered messages from 0xC000 up, so only the leading digits are fixed.
  const std::string registered = WindowMessageName(RegisterWindowMessageA("Ours"));
  EXPECT_TRUE(registered.starts_with("Reg(0x0000C") && registered.ends_with(")=Ours"))
      << registered;
}

TEST(WindowsNames, WideFormatCutsAndTerminates) {
  // Room for five characters and the terminator: "ab-12345" is cut after "ab-12".
  WCHAR text[6];
  WideFormat(text, L"%s-%d", L"ab", 12345);
  EXPECT_STREQ(text, L"ab-12");
}

}  // namespace

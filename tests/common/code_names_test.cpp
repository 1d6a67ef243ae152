/*
 * Checks the texts that traces show for result codes, sizes, times, events, GUIDs and variants.
 * Most cases are pairs of an actual and an expected text, compared by ExpectTexts, and they lean
 * towards the edges: codes without a name, the extremes of 64 bits, and texts too long for their
 * slot.
 */
#include <gtest/gtest.h>

#include "common/event_names.h"
#include "common/fourcc.h"
#include "common/guid_names.h"
#include "common/media_guids.h"
#include "common/time_stamped_name.h"
#include "common/trace_text.h"
#include "common/winsock_names.h"
#include "support/trace_capture.h"

namespace {

// Copies each text at once, before its ring comes round.
using Cases = std::initializer_list<std::pair<std::string, const char*>>;

void ExpectTexts(Cases cases) {
  for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

TEST(CodeNames, NameResults) {
  const TraceCapture tracing;
  // Codes of the form 0x8007xxxx carry a Windows error in their low 16 bits: 0x2746 is 10054,
  // WSAECONNRESET. 0x2AF8 is 11000, which has no name here and is shown as a number.
  ExpectTexts({
      {TraceHr(S_OK), "S_OK"},
      {TraceHr(0xFEDCBA98), "E_ABORTED_BY_DOWNSTREAM_FILTER"},
      {TraceHr(0x80050042), "QXMM_E_NO_MEDIA - No media handler is available."},
      {TraceHr(0x8005F001), "ZEPHYRIS Raster Error (-1)"},
      {TraceHr(0x80072746),
       "WSAECONNRESET = An existing connection was forcibly closed by the remote host"},
      {TraceHr(0x80072AF8), "Unknown Winsock error (11000=0x00002AF8)"},
      {TraceHr(0xFFFFFFFF), "0xFFFFFFFF"},
  });
  EXPECT_TRUE(std::string(WinsockErrorName(0x8007274C)).starts_with("WSAETIMEDOUT"));
}

TEST(CodeNames, WordSizesAndTimes) {
  const TraceCapture tracing;
  // Sizes are cut to whole KB before they become MB, and cut again to three decimals: 1'500'000
  // bytes are 1464 KB, and 1464 / 1024 gives 1.429, where a direct division would give 1.430.
  ExpectTexts({
      {TraceSize(9999), "9999 bytes"},
      {TraceSize(10240), "10KB"},
      {TraceSize(1'500'000), "1.429MB"},
      {TraceSize(1'024'000), "0.976MB"},
      {TraceSize(-1'024'000), "-1000KB"},
      {TraceSize(-1'048'576), "-1.000MB"},
      {TraceSize(INT64_MAX - 1), "MAX_INT64/2+"},
      {TraceSize(-INT64_MAX), "MIN_INT64"},
      {TraceSize(INT64_MIN), "MIN_INT64/2-"},
      {TraceMilliseconds(-999), "-999ms"},
      {TraceMilliseconds(1000), "1.000s"},
      {TraceMilliseconds(-1500), "-1.500s"},
      {TraceMilliseconds(INT64_MIN), "-9223372036854775.808s"},
      {TraceTime(INT64_MAX), "MAX_INT64"},
      {TraceTime(400'000), "40ms"},
  });
  // From here on sizes appear as plain digits in groups of three, with zeros kept inside a group.
  // What is left in front of the third group stays whole, as in "-5000 000 001 002".
  TraceFlags |= kTraceDigitGroups;
  ExpectTexts({
      {TraceSize(999), "999"},
      {TraceSize(-1234), "-1 234"},
      {TraceSize(1'004'567), "1 004 567"},
      {TraceSize(-5'000'000'001'002), "-5000 000 001 002"},
  });
}

TEST(CodeNames, DescribeEvents) {
  const TraceCapture tracing;
  // Some events pack several values into one parameter. A video size has its width in the low 16
  // bits and its height above. A DVD time keeps hours, minutes and seconds as decimal digits in
  // its lowest bytes: 0x12, 0x34 and 0x56 are 12:34:56, or 45296 s. Socket events are a bit mask,
  // and a bit without a name is added as a number.
  ExpectTexts({
      {EventText(1, 255, 0), "(EC_COMPLETE, 0x000000FF[255], 0x00000000[0])"},
      {EventText(10, 480 << 16 | 640, 0), "(EC_VIDEO_SIZE_CHANGED, 640 x 480)"},
      {EventText(83, 3, 0), "(EC_VMR_RENDERDEVICE_SET, Unknown device (3))"},
      {EventText(257, 4, 0), "(EC_DVD_DOMAIN_CHANGE, DVD_DOMAIN_Title)"},
      {EventText(267, 0x55'56'34'12, 1), "(EC_DVD_CURRENT_TIME, 12:34:56.500[45296.500s])"},
      {EventName(15), "0x0000000F"},
      {FilterStateName(3), "Unknown (3)"},
      {DllReasonName(1), "DLL_PROCESS_ATTACH"},
      {SocketEventsText(0), "0x00000000"},
      {SocketEventsText(0x55), "FD_READ | FD_CONNECT | FD_OOB | 0x00000040"},
  });
}

TEST(CodeNames, NameGuids) {
  // A FourCC has its first letter in the lowest byte, so "YUY2" reads backwards in the number:
  // 0x32 is the '2' and the last 0x59 the first 'Y'.
  ExpectTexts({
      {MajorTypeName(MEDIATYPE_Stream), "MEDIATYPE_Stream"},
      {MajorTypeName(MEDIATYPE_Subtitle), "{E487EB08-6B26-4BE9-9DD3-993434D313FD}"},
      {FormatTypeName(GUID_NULL), "GUID_NULL"},
      {BitmapSubtypeName(FourccSubtype(SwapFourCC(3))), "BITFIELDS"},
      {BitmapSubtypeName(FourccSubtype(FourCC("YUY2"))), "0x32595559 (YUY2)"},
      {TimeFormatName(TIME_FORMAT_NONE), "{00000000-0000-0000-0000-000000000000}"},
      {TimeFormatName(TIME_FORMAT_BYTE), "TIME_FORMAT_BYTE"},
      {TimeFormatText(&TIME_FORMAT_FIELD), "Field"},
  });
  EXPECT_EQ(MediaTypeLetter(MEDIATYPE_Subtitle), 'S');
  EXPECT_EQ(MediaTypeLetter(MEDIATYPE_Text), '?');
}

TEST(CodeNames, ReadAVariantAtTheWidthOfItsType) {
  VARIANT value{};
  // Sets all eight bytes, so a type read at the wrong width shows: the low 16 bits alone are
  // 0xFFFE, or 65534. VT_BOOL gets no value of its own but the general form, with the type and 32
  // bits in hex.
  value.llVal = -2;
  const std::pair<VARTYPE, const char*> cases[] = {{VT_I1, "-2"},
                                                   {VT_UI2, "65534"},
                                                   {VT_UINT, "4294967294"},
                                                   {VT_UI8, "18446744073709551614"},
                                                   {VT_BOOL, "(Type=       B,val=FFFFFFFE)"}};
  for (const auto& [type, text] : cases) {
    value.vt = type;
    EXPECT_STREQ(VariantText(value), text);
  }
}

TEST(CodeNames, NoTextOverrunsItsSlot) {
  // Written out, this number has 301 digits; the text is cut to 99 characters.
  EXPECT_EQ(std::string(DoubleText(1e300)).size(), 99);
  EXPECT_EQ(std::string(TimeStampedName(std::string(300, 'x').c_str(), "")).size(), 259);
  // Only the length can be compared, because the time in the name differs from run to run. The
  // sizeof counts the final NUL, hence the - 1.
  EXPECT_EQ(std::string(TimeStampedName("cap", ".avi")).size(), sizeof "cap09_05_07_042.avi" - 1);
}

}  // namespace

/*
 * Checks the platform layer's text functions: a printf-like formatter that follows Windows format
 * codes, and conversion between UTF-8 and UTF-16. Expected values are literals, so the same
 * results are demanded on each platform the tests are built for.
 */
#include <gtest/gtest.h>

#include "platform/format_text.h"
#include "platform/platform.h"

namespace {

// Expected texts must stay below 100 characters, since FormatText cuts what does not fit.
template <class... Arguments>
std::string Formatted(const char* format, Arguments... arguments) {
  char text[100];
  FormatText(text, format, arguments...);
  return text;
}

TEST(FormatText, FollowsTheConventionsOfWindows) {
  EXPECT_EQ(Formatted("%I64d|%08I64X|%lu|%d", int64_t{-5'000'000'000}, int64_t{255}, ULONG{7}, -1),
            "-5000000000|000000FF|7|-1");
  EXPECT_EQ(Formatted("%S|%ls|%-4s|%4s|%.2s", OLESTR("wide"), OLESTR("too"), "a", "b", "cde"),
            "wide|too|a   |   b|cd");
  EXPECT_EQ(Formatted("Input %.2d|%c|%f|%%|%Id", 3, 'V', 1.5, LONG_PTR{-2}),
            "Input 03|V|1.500000|%|-2");
}

TEST(FormatText, CutsWhatDoesNotFitAndAnswersTheWholeLength) {
  char text[6];
  // The whole text is "abc12345z", 9 characters; the array keeps 5 of them and the terminator.
  EXPECT_EQ(FormatText(text, "%s%d%s", "abc", 12345, "z"), 9u);
  EXPECT_STREQ(text, "abc12");
}

TEST(TextConversion, CarriesEveryPlaneBothWaysAndRefusesAShortBuffer) {
  // One character each of 1, 2, 3 and 4 bytes: 10 bytes, or 11 with the terminator. In UTF-16 the
  // last needs a surrogate pair, which makes 5 units, or 6 with the terminator.
  const std::string utf8 = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xAC";
  const WideString wide = OLESTR("a\u00E9\u20AC\U0001F3AC");
  WCHAR units[8];
  ASSERT_EQ(MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, units, 8), 6);
  EXPECT_TRUE(units == wide);
  char bytes[16];
  ASSERT_EQ(WideCharToMultiByte(CP_UTF8, 0, units, -1, bytes, 16, nullptr, nullptr), 11);
  EXPECT_EQ(bytes, utf8);
  // Ten bytes hold the text but not its terminator, which counts because the length was given as
  // -1.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, units, -1, bytes, 10, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INSUFFICIENT_BUFFER});
}

}  // namespace

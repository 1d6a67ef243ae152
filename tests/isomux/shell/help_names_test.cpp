/*
 * Feeds literal texts to the helpers behind help file names, product links and the about text, and
 * checks both the answer and the text left in the buffer. Small buffers bring out where a result
 * is cut and where it is refused.
 */
#include "isomux/shell/help_names.h"

#include "isomux/shell/about_text.h"
#include "isomux/shell/filter_help.h"
#include "isomux/shell/product.h"

namespace {

TEST(HelpNames, AreCleanedForFilesAndForTheWeb) {
  char out[64];
  // Blanks, parentheses, hyphens and the characters that Windows forbids in file names go, while
  // dots and square brackets stay. The last argument, true, adds "_UI".
  EXPECT_EQ(MakeTopicFileName("a b\\/:*?\"<>|()-c.[d]", out, true), 0);
  EXPECT_STREQ(out, "abc.[d]_UI.htm");
  // The marker goes only as a word of its own and not at the very start, so "MFC" survives.
  EXPECT_EQ(ReplaceMFMarker("MF A MF B MFC MF D", out), 0);
  EXPECT_STREQ(out, "MF A B MFC D");
  BuildProductLink(out, "A/B 1.[c]  (x64) z");
  EXPECT_TRUE(std::string(out).starts_with(VK_WEB_ADDRESS "/products?Name=A-B-1-(c)&SrcOrigin=A"));
}

TEST(HelpNames, NeverOverrunAndRefuseWhatIsTooLong) {
  char out[4];
  // Three letters and the terminator fill the buffer; being cut short still counts as success.
  EXPECT_EQ(RemoveChar("a b c d e", ' ', out), 0);
  EXPECT_STREQ(out, "abc");
  EXPECT_EQ(GetField("x;defgh", 1, ';', out), 0);
  EXPECT_STREQ(out, "def");
  EXPECT_EQ(RemoveChar(nullptr, ' ', out), -1);

  const std::string name(261, 'n');
  EXPECT_EQ(MakeTopicFileName(name.c_str(), out, false), -1);
  EXPECT_EQ(OpenOnlineHelp(name.c_str(), false), -2);
  EXPECT_EQ(OpenFilterHelp(name.c_str(), false), -2);
  EXPECT_EQ(OpenHelpDocument("abc"), -1);
  EXPECT_EQ(OpenHtmlHelpTopic(nullptr), -1);
}

TEST(HelpNames, ASeparatorAtTheEndStartsNoField) {
  // "a;;b;" has the fields "a", "" and "b": an empty field in the middle counts, the end after the
  // last separator does not.
  int count = 0;
  char out[8];
  EXPECT_EQ(CountFields("a;;b;", ';', &count), 0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(GetField("a;b", 2, ';', out), -2);
  EXPECT_EQ(GetField("a;b", -1, ';', out), -1);
}

TEST(AboutText, GetsTheYearInPlaceOfItsFirstPlaceholderOnly) {
  const struct {
    const char* text;
    int answer;
    const char* filled;
  } cases[] = {{"(C) %d %s%d", 0, "(C) 2023 %s%d"},
               {"no %s year", 1, "no %s year"},
               {"%d and much more text", 0, "2023 and much m"},
               {"far too long a%d", 1, "far too long a2"}};
  for (const auto& c : cases) {
    // Room for 15 characters. "2023 and much m" is cut after a complete year and answers 0; "far
    // too long a2" is cut within the year and answers 1.
    char out[16];
    EXPECT_EQ(FillYearInText(c.text, out), c.answer) << c.text;
    EXPECT_STREQ(out, c.filled);
  }
}

}  // namespace

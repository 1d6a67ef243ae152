/*
 * Checks tracing from the macros and formatting functions down to the file, along with the
 * stopwatch that reports through it. TraceCapture directs the output to a file of its own; Take
 * hands out the text added since the last call, without the byte order mark, while tests of the
 * mark itself read the file directly. Flags, path and the module's log link are shared by the
 * whole process.
 */
#include "common/trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <thread>

#include "common/file_io.h"
#include "common/trace_dump.h"
#include "common/trace_log_link.h"
#include "common/trace_prefix.h"
#include "common/trace_text.h"
#include "platform/format_text.h"
#include "support/scratch.h"
#include "support/trace_capture.h"

namespace {

// Eight hex digits, a colon and a blank: ten characters, which the test with several threads
// counts on.
std::string ThreadPrefix() {
  char text[16];
  FormatText(text, "%08x: ", GetCurrentThreadId());
  return text;
}

// The text with every digit turned into '9'.
std::string Shape(std::string text) {
  std::ranges::replace_if(
      text, [](char c) { return c >= '0' && c <= '9'; }, '9');
  return text;
}

TEST(Trace, CostsNothingAndCreatesNothingWhileItIsOff) {
  const TraceCapture capture;
  TraceFlags = kTraceToFile;
  int evaluated = 0;
  // The macro tests the flags before it evaluates its arguments, so the increment must not happen.
  TRACE("\n%d", ++evaluated);
  TraceFlush("\nline");
  TraceBytes("bytes", Hex("00"));
  // The code is handed back even while tracing is off, so callers can return the result directly.
  EXPECT_EQ(TraceError(E_FAIL, 1, "a.cpp"), E_FAIL);
  EXPECT_EQ(evaluated, 0);
  EXPECT_EQ(TraceLogLink::OfModule().KnownWriter(), nullptr);
  EXPECT_EQ(
      std::string(TraceHr(E_FAIL)) + TraceSize(1) + TraceMilliseconds(1) + TraceSampleTime(nullptr),
      "");
}

TEST(Trace, StartsTheFileWithOneByteOrderMarkAndEndsLinesWithCrLf) {
  const TraceCapture capture;
  // A line feed, a carriage return and the pair of both each give one CR LF. The second flush
  // continues the same line and adds no further mark.
  TraceFlush("a\nb\rc\r\nd");
  TraceFlush("e");
  EXPECT_EQ(ToText(LoadFile(capture.Path())),
            "\xEF\xBB\xBF"
            "a\r\nb\r\nc\r\nde");
}

TEST(Trace, WritesEveryKindOfLine) {
  TraceCapture capture;
  // The percent sign in the file name must be printed as it is and not taken for a format.
  TraceAt("100%s.cpp", 7, "x=%d", 1);
  // Units of 100 ns: 12,349,999 / 10,000 gives 1234 ms, with the rest dropped.
  TraceTimeMs(12'349'999);
  TraceHexBytes(Hex("0A FF"));
  EXPECT_EQ(capture.Take(), "\r\n 100%s.cpp(7): x=1 1234     0a ff");

  TraceErrorWithThread(E_POINTER, 8, "a.cpp");
  TraceErrorText("broken", 9, "b.cpp");
  EXPECT_EQ(capture.Take(),
            "\r\n" + ThreadPrefix() +
                " a.cpp(8): VORN Error: E_POINTER \r\n\r\n b.cpp(9): Error: broken \r\n");

  const std::string fullRow =
      "\r\n 30 31 32 33 34 35 36 37 38 39 61 62 63 64 65 66  0123456789abcdef";
  // The second row has two bytes. The fourteen missing ones take three columns each, which with
  // one more blank makes 43. Byte 80 is not printable and appears as a dot.
  TraceHexDump("\n5%s", Hex("'0123456789abcdef%' 80"));
  EXPECT_EQ(capture.Take(), "\r\n5%s" + fullRow + "\r\n 25 80 " + std::string(43, ' ') + "%.");
  // Of these 35 bytes only the first and last sixteen are shown; the three zeros between them are
  // left out.
  TraceBytes("ends", Hex("'0123456789abcdef' 000000 '0123456789abcdef'"));
  EXPECT_EQ(capture.Take(), "\r\nends (35):" + fullRow + fullRow);

  // Ordinary traces are off with this flag alone; the forced one is written anyway and must leave
  // the flags as they were.
  TraceFlags = kTraceToFile;
  TracePrintfForced("\nforced\n");
  EXPECT_TRUE(capture.Take().ends_with(ThreadPrefix() + "forced\r\n"));
  EXPECT_EQ(TraceFlags, kTraceToFile);
}

TEST(Trace, CutsWhatIsTooLong) {
  TraceCapture capture;
  TracePrintf("\n%s", std::string(5000, 'x').c_str());
  // CR LF and 2045 characters make 2047, which with a terminator fills 2048.
  EXPECT_EQ(capture.Take(), "\r\n" + std::string(2045, 'x'));
  TracePrintf("%sx", std::string(100, '\n').c_str());
  // Of the 100 leading line breaks 24 are kept, each as two characters, and the x after them
  // survives.
  EXPECT_EQ(capture.Take().size(), 24 * 2 + 1);
  TraceHexBytes(Bytes(5000));
  EXPECT_EQ(capture.Take().size(), 2046);
}

TEST(Trace, PrefixesOnlyNewLinesAndMarksPauses) {
  char room[100];
  EXPECT_STREQ(TraceLinePrefix(room, "abc", kTraceThreadId), "abc");
  EXPECT_EQ(TraceLinePrefix(room, "\n\nabc", kTraceThreadId), "\r\n\r\n" + ThreadPrefix() + "abc");
  EXPECT_EQ(std::stoi(TraceLinePrefix(room, "\n", kTraceHandleCount)), ProcessHandleCount());

  TraceLinePrefix(room, "\nfirst", kTraceTimeOfDay);
  // The gap since the line before is long enough to count as a pause, which shows as an additional
  // line feed ahead of the time.
  Sleep(150);
  EXPECT_EQ(Shape(TraceLinePrefix(room, "\nlate", kTraceTimeOfDay)), "\r\n\n99:99:99.999: late");
}

TEST(Trace, LinesFromSeveralThreadsReachTheFileWholeAndInOrder) {
  constexpr int kThreads = 4, kLines = 500;
  TraceCapture capture(kTraceThreadId);
  std::vector<std::jthread> threads;
  for (int thread = 0; thread < kThreads; ++thread) {
    threads.emplace_back([thread] {
      for (int line = 0; line < kLines; ++line) {
        TRACE("\n%d %s %s end", thread, TraceSize(line), TraceMilliseconds(line));
        if (line % 100 == 0) TraceFlush(nullptr);
      }
    });
  }
  // Joins the threads, so that everything is written before Take.
  threads.clear();

  // Removes the line break in front of the first line and adds one after the last, so that getline
  // leaves "\r" at the end of each.
  std::istringstream lines(capture.Take().substr(2) + "\r\n");
  std::vector<int> counts(kThreads);
  for (std::string line; std::getline(lines, line);) {
    const int thread = line.at(10) - '0';
    // Threads may interleave, but within one thread the numbers must rise by one, so a lost,
    // doubled or swapped line fails the comparison.
    const std::string number = std::to_string(counts.at(thread)++);
    ASSERT_EQ(line.substr(8),
              ": " + std::to_string(thread) + " " + number + " bytes " + number + "ms end\r");
  }
  EXPECT_EQ(counts, std::vector(kThreads, kLines));
}

TEST(Trace, TheTimerWritesWithoutBeingAsked) {
  const TraceCapture capture;
  TracePrintf("waiting");
  // Nothing flushes here; the loop waits up to about ten seconds for the file to appear.
  for (int i = 0; i < 1000 && !FileExistsA(capture.Path().c_str()); ++i) Sleep(10);
  EXPECT_TRUE(FileExistsA(capture.Path().c_str()));
}

TEST(Trace, ModulesShareAWriterUntilTheLastLetsGo) {
  TraceCapture capture;
  {
    // Plays the part of a second module with a link of its own. It gets the same writer as this
    // one, but another number gives another writer.
    TraceLogLink otherModule;
    TraceLogWriter* writer = otherModule.GetWriter(TracePath);
    ASSERT_NE(writer, nullptr);
    writer->Append("a");
    EXPECT_EQ(TraceLogLink::OfModule().GetWriter(TracePath), writer);
    EXPECT_NE(TraceLogLink().GetWriter(TracePath, 1), writer);
  }
  // The other link is gone, yet the writer lives on through this module's link. After Release the
  // next trace obtains one again and appends.
  TracePrintf("b");
  TraceLogLink::OfModule().Release();
  TracePrintf("c");
  EXPECT_EQ(capture.Take(), "abc");
}

TEST(Trace, GoesIntoADirectoryThatHasTheNameOfTheFile) {
  const TraceCapture capture;
  const std::string& path = capture.Path();
  ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr));
  TraceFlush("inside");
  // The file bears the directory's own name inside it. The three bytes skipped are the byte order
  // mark.
  EXPECT_EQ(ToText(LoadFile(path + path.substr(path.rfind('/')))).substr(3), "inside");
}

TEST(Stopwatch, CountsOnAfterAPauseAndTracesOnlyWhatIsOverItsThreshold) {
  TraceCapture capture;
  {
    const CStopwatch quick("quick %s", 60'000);
    CStopwatch slow("slow %s", 60'000);
    slow.Shift(100'000);
    slow.Pause();
    // Shifted during the pause, so these 900 seconds must not count: about 100 seconds remain
    // after the restart.
    slow.Shift(900'000);
    slow.Restart();
    EXPECT_NEAR(slow.GetElapsedMs(), 110'000, 10'000);
    EXPECT_STREQ(slow.FormatMs(7), "007ms");
  }
  // Only slow passed its 60 seconds, so only its destructor writes a line, with the time in place
  // of %s.
  EXPECT_EQ(Shape(capture.Take()), "slow 999.999s");

  CStopwatch ancient;
  ancient.Shift(INT32_MAX);
  // The sum exceeds 32 bits with sign and must stop at the maximum instead of turning negative.
  ancient.Shift(INT32_MAX);
  EXPECT_EQ(ancient.GetElapsedMs(), INT32_MAX);
}

}  // namespace

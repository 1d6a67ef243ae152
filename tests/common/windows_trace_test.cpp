#include <gtest/gtest.h>

#include <algorithm>

#include "common/file_io.h"
#include "common/trace_log_link.h"
#include "support/trace_capture.h"

namespace {

// A scratch path as Windows programs write it, like the trace log's own default: with a drive and
// backslashes.
std::string WithDriveAndBackslashes(std::string path) {
  std::ranges::replace(path, '/', '\\');
  return "Z:" + path;
}

TEST(WindowsTrace, ModulesShareAWriterAndRepairAPathWrittenWithBackslashes) {
  const TraceCapture capture;
  const std::string& path = capture.Path();
  const std::string windowsPath = WithDriveAndBackslashes(path);
  MultiByteToWideChar(CP_UTF8, 0, windowsPath.c_str(), -1, TracePath, MAX_PATH);
  ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr));
  {
    TraceLogLink otherModule;
    TraceLogWriter* writer = otherModule.GetWriter(TracePath);
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(TraceLogLink::OfModule().GetWriter(TracePath), writer);
  }
  TraceFlush("inside");
  EXPECT_EQ(ToText(LoadFile(path + path.substr(path.rfind('/')))).substr(3), "inside");
}

}  // namespace

#pragma once

#include <gtest/gtest.h>

#include "support/box_finder.h"
#include "support/media_programs.h"
#include "support/scratch.h"

inline const std::string kRemux = REMUX_PROGRAM " ";
inline const std::string kClip = REMUX_CLIP;

// Runs remux, which must succeed, and answers the path of the new file.
inline std::string Remux(const std::string& arguments, const std::string& outputOption = "-o ") {
  const std::string output = ScratchPath("output.mp4");
  const CommandResult result = RunCommand(kRemux + arguments + " " + outputOption + output);
  EXPECT_EQ(result.status, 0) << result.errors;
  return output;
}

// The values of one field of ffprobe's, such as "stream=codec_name", with a blank behind each.
inline std::string ProbeValues(const std::string& file, const std::string& entries) {
  std::string values;
  for (const ProbeRecord& record : Probe(file, "-v error -show_entries " + entries)) {
    for (const auto& field : record) values += field.second + " ";
  }
  return values;
}

// A scratch file named `name` that holds `bytes`.
inline std::string Saved(const std::string& name, ByteView bytes) {
  const std::string path = ScratchPath(name);
  SaveFile(path, bytes);
  return path;
}

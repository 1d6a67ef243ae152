// The command line. All texts are UTF-8.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "isomux/automation/interfaces.h"

struct Chapter {
  double seconds;
  std::string text;
};

// With help set, the other fields may be incomplete. Otherwise ParseOptions has made sure that
// inputs and output are not empty; a repeated title or type keeps the last.
struct Options {
  bool help = false;
  IsoMux_OutputType type = IsoMux_OutputType_Default;
  IsoMux_OutputFlags flags = IsoMux_OutputFlags_Default;
  std::string title;
  std::vector<Chapter> chapters;
  std::vector<std::string> inputs;
  std::string output;
};

extern const char kHelp[];

// Throws UsageError.
Options ParseOptions(std::span<const std::string> arguments);

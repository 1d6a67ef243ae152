/*
 * Turns the command line into an Options in one pass from left to right. ParseOptions takes an
 * argument as an input or an option, and an option with a value takes the next argument through a
 * lambda that moves the same index on. ParseType and ParseChapter convert such values. What is
 * wrong throws UsageError, and unless help was asked for, a result has at least one input and an
 * output.
 */
#include "remux/options.h"

#include <charconv>
#include <cmath>

#include "remux/failure.h"

const char kHelp[] =
    R"(Usage: remux [--type default|mp4|psp|ipod|3gp] [--fast-save] [--title TEXT]
             [--chapter SECONDS=TEXT]... INPUT... -o OUTPUT

Multiplexes the tracks of MP4, MOV and 3GP files into one file with the VORN ISO
Multiplexer. Nothing is encoded again.

  --type TYPE             the flavour of the file: its brands and extra boxes
  --fast-save             put the headers behind the data, which is quicker
  --title TEXT            the title of a PSP file, which is also what the
                          default type makes of H.264 with AAC
  --chapter SECONDS=TEXT  start a chapter at this time
  -o OUTPUT               the file to write, or - for the standard output
  -h, --help              show this text

Ctrl-C ends the file early and leaves it playable.
Exit status: 0 done, 1 failed, 2 bad command line, 130 ended early.
)";

namespace {

constexpr struct {
  std::string_view name;
  IsoMux_OutputType type;
} kTypes[] = {{"default", IsoMux_OutputType_Default},
              {"mp4", IsoMux_OutputType_MP4},
              {"psp", IsoMux_OutputType_PSP},
              {"ipod", IsoMux_OutputType_iPod},
              {"3gp", IsoMux_OutputType_3GP}};

IsoMux_OutputType ParseType(const std::string& name) {
  for (const auto& row : kTypes) {
    if (row.name == name) return row.type;
  }
  throw UsageError("there is no type '" + name + "'");
}

Chapter ParseChapter(const std::string& text) {
  double seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // from_chars also reads "inf" and "nan", hence the test for finite numbers. *end can be read
  // even where the number ends the text, since a string has a zero behind its last character.
  // "90.5=Part=2" gives 90.5 and "Part=2".
  if (error != std::errc() || *end != '=' || !std::isfinite(seconds) || seconds < 0) {
    throw UsageError("--chapter takes SECONDS=TEXT, not '" + text + "'");
  }
  return {seconds, end + 1};
}

}  // namespace

Options ParseOptions(std::span<const std::string> arguments) {
  Options options;
  bool onlyInputs = false;
  for (size_t next = 0; next < arguments.size();) {
    const std::string& argument = arguments[next++];
    // Takes the next argument whatever it looks like, so "-o -" names the standard output and
    // "--title -x" sets the title "-x".
    const auto value = [&]() -> const std::string& {
      if (next == arguments.size()) throw UsageError(argument + " needs a value");
      return arguments[next++];
    };
    // Before "--", a bare "-" is not an input: it starts with a dash and matches no option.
    if (onlyInputs || !argument.starts_with('-')) {
      options.inputs.push_back(argument);
    } else if (argument == "--") {
      onlyInputs = true;
    } else if (argument == "--help" || argument == "-h") {
      options.help = true;
      // Leaves before the checks at the end, so help needs no input or output.
      return options;
    } else if (argument == "--type") {
      options.type = ParseType(value());
    } else if (argument == "--fast-save") {
      options.flags = IsoMux_OutputFlags_FastSave;
    } else if (argument == "--title") {
      options.title = value();
    } else if (argument == "--chapter") {
      options.chapters.push_back(ParseChapter(value()));
    } else if (argument == "-o") {
      if (!options.output.empty()) throw UsageError("there can be only one output");
      options.output = value();
    } else {
      throw UsageError("there is no option '" + argument + "'");
    }
  }
  if (options.inputs.empty()) throw UsageError("no input is named");
  if (options.output.empty()) throw UsageError("no output is named");
  return options;
}

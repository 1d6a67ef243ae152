// remux: an example host that runs the multiplexer over the tracks of existing files.

#include <algorithm>
#include <cstdio>

#include "common/isoread/media_time.h"
#include "platform/format_text.h"
#include "remux/failure.h"
#include "remux/local_filter.h"
#include "remux/remux_graph.h"
#include "remux/system.h"
#include "remux/written_movie.h"

namespace {

// Exit statuses.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kBadUsage = 2;
// The status that shells give a program ended by SIGINT, 128 + 2. Remux returns it for a file that
// was ended early but kept.
constexpr int kEndedEarly = 130;

// COM, with the multiplexer that came with the program ahead of any that is registered.
class ComScope {
 public:
  ComScope() {
    Check(CoInitializeEx(nullptr, COINIT_MULTITHREADED), "cannot start COM");
    if (const ComPtr<IClassFactory> factory = GetLocalFilterFactory()) {
      Check(CoRegisterClassObject(CLSID_VKIsoMux, factory.Get(), CLSCTX_INPROC_SERVER,
                                  REGCLS_MULTIPLEUSE, &m_cookie),
            "cannot register the multiplexer");
    }
  }
  ~ComScope() {
    // A cookie of zero means that no factory was registered. Revoking must come before
    // CoUninitialize.
    if (m_cookie != 0) CoRevokeClassObject(m_cookie);
    CoUninitialize();
  }

 private:
  DWORD m_cookie = 0;
};

// A line on a terminal that is written over, and wiped at the end.
class ProgressLine {
 public:
  ~ProgressLine() {
    // Blanks as long as the longest text shown, between two carriage returns, leave the cursor at
    // the start of an empty line for the next message.
    if (m_length > 0) WriteToErrorStream("\r" + std::string(m_length, ' ') + "\r");
  }

  void Show(REFERENCE_TIME position, REFERENCE_TIME duration) {
    if (!IsErrorStreamTerminal()) return;
    const std::string text = "remux: " + std::to_string(Rescale(position, 100, duration)) + "%";
    m_length = std::max(m_length, text.size());
    WriteToErrorStream("\r" + text);
  }

 private:
  size_t m_length = 0;
};

void Say(const std::string& line) { WriteToErrorStream("remux: " + line + "\n"); }

std::vector<ComPtr<InputFile>> OpenInputs(const Options& options) {
  std::vector<ComPtr<InputFile>> inputs;
  for (const std::string& name : options.inputs) {
    std::error_code missing;
    // This comes before the output is created. Given an error code, equivalent() does not throw,
    // and it returns false for an output that does not exist yet.
    if (options.output != "-" && equivalent(PathOf(name), PathOf(options.output), missing)) {
      throw Failure("cannot write " + options.output + ": it is also an input");
    }
    inputs.push_back(InputFile::Open(name));
  }
  return inputs;
}

// A track counts when some track of the same file refers to it for chapters. A video track never
// counts, so it is carried even if it is referred to.
bool HoldsChapterTitles(const InputFile& file, const trakBox& track) {
  return std::ranges::any_of(file.Tracks(), [&](const auto& other) {
    return track.Kind() != MediaKind::Video &&
           std::ranges::count(other->ChapterTracks(), track.TrackId()) > 0;
  });
}

void AddTracks(const ComPtr<InputFile>& file, RemuxGraph* graph) {
  for (const auto& track : file->Tracks()) {
    try {
      // Thrown here to share the handler below. RemuxGraph::AddTrack throws this type before it
      // adds a pin to the source, so skipping a track leaves the graph as it was.
      if (HoldsChapterTitles(*file, *track)) throw UnsupportedTrack("it holds chapter titles");
      graph->AddTrack(file, track.get());
    } catch (const UnsupportedTrack& reason) {
      Say("skipping track " + std::to_string(track->TrackId()) + " of " + file->Name() + ": " +
          reason.what());
    }
  }
}

// Of the file as it was written, and not of what was sent: the multiplexer may keep less. Without
// the movie, only the bytes are known.
void SaySummary(const RemuxGraph& graph, const OutputFile& output, const WrittenMovie* movie) {
  char figures[128];
  if (movie) {
    const auto& pins = graph.Source().Pins();
    for (size_t n = 0; n < pins.size(); ++n) {
      // Counts are matched to pins by position, and a pin beyond the end of the list is treated as
      // having no samples.
      if (n >= movie->sampleCounts.size() || movie->sampleCounts[n] == 0) {
        Say("track " + std::to_string(pins[n]->Track().TrackId()) + " of " +
            pins[n]->File().Name() + " came out without samples");
      }
    }
    const auto tracks =
        std::ranges::count_if(movie->sampleCounts, [](uint32_t n) { return n > 0; });
    FormatText(figures, "%d %s, %.1f s, %I64u bytes", static_cast<int>(tracks),
               tracks == 1 ? "track" : "tracks",
               static_cast<double>(movie->duration) / kReferenceTimescale, graph.BytesWritten());
  } else {
    FormatText(figures, "%I64u bytes", graph.BytesWritten());
  }
  Say((graph.Source().EndedEarly() ? "ended early and wrote " : "wrote ") + output.Name() + ": " +
      figures);
}

int Remux(const Options& options) {
  // The order of these locals matters, for they are destroyed backwards: the graph stops before
  // the output closes its handle and removes an unfinished file, and COM ends last. Inputs are
  // opened before the output, so a missing input creates no file.
  const ComScope com;
  const std::vector<ComPtr<InputFile>> inputs = OpenInputs(options);
  const std::atomic<bool>& interrupted = CatchInterrupt();
  OutputFile output(options.output);
  RemuxGraph graph(options, output, &interrupted);
  FileSource& source = graph.Source();
  for (const ComPtr<InputFile>& input : inputs) AddTracks(input, &graph);
  if (source.GetPinCount() == 0) throw Failure("no track can be carried");

  {
    // Its scope ends before the messages below, and also when Run throws, so the line is wiped
    // first.
    ProgressLine progress;
    graph.Run([&] { progress.Show(source.Position(), source.Duration()); });
  }
  // A file that was written whole is kept, and ends well, even where it cannot be read back.
  WrittenMovie movie;
  const HRESULT read = graph.ReadWrittenMovie(&movie);
  output.Keep();
  if (FAILED(read)) Say(Describe(read, "cannot read back " + output.Name()));
  SaySummary(graph, output, SUCCEEDED(read) ? &movie : nullptr);
  return source.EndedEarly() ? kEndedEarly : kDone;
}

}  // namespace

// UsageError can also come from RemuxGraph, for a chapter that starts too late, and gives the same
// status as a bad option.
int RunRemux(std::span<const std::string> arguments) try {
  const Options options = ParseOptions(arguments);
  if (!options.help) return Remux(options);
  std::fputs(kHelp, stdout);
  return kDone;
} catch (const UsageError& error) {
  Say(error.what() + std::string(" (see remux --help)"));
  return kBadUsage;
} catch (const std::bad_alloc&) {
  Say("there is not enough memory");
  return kFailed;
} catch (const std::exception& error) {
  Say(error.what());
  return kFailed;
}

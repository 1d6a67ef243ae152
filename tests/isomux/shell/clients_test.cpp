// Programs of their own that use the registered module.

#include "isomux/shell/built_module.h"
#include "support/box_finder.h"
#include "support/media_programs.h"
#include "support/registry_sandbox.h"
#include "support/scratch.h"

namespace {

class Clients : public testing::Test {
 protected:
  // dispatch_client.exe creates the filter through COM in a process of its own, so the DLL has to
  // be truly registered. Once for the suite is enough.
  static void SetUpTestSuite() { ASSERT_EQ(Regsvr32("", BuiltFile("VKIsoMux.dll")), 0u); }
  static void TearDownTestSuite() { EXPECT_EQ(Regsvr32("/u", BuiltFile("VKIsoMux.dll")), 0u); }
  // Committed settings outlive the process that wrote them, and would otherwise be the starting
  // values of the next test.
  void TearDown() override { DeleteKeyRecursive(HKEY_CURRENT_USER, kFilterSettingsKey); }

  static ProgramResult Run(const std::string& program, const std::string& arguments) {
    return RunProgram('"' + BuiltFile(program) + "\" " + arguments);
  }

  // Runs the steps in one process and expects the outcome of each.
  static void ExpectScript(const std::vector<std::pair<std::string, std::string>>& steps) {
    // Each command is quoted to stay one argument, and the client answers each argument with one
    // line. The step {"Title", "[Holiday]"} thus adds "Title" in quotes to the command line and
    // "[Holiday]" with a line feed to the expected output.
    std::string arguments, expected;
    for (const auto& [command, outcome] : steps) {
      arguments += " \"" + command + '"';
      expected += outcome + '\n';
    }
    const ProgramResult result = Run("dispatch_client.exe", arguments);
    EXPECT_EQ(result.status, 0u);
    EXPECT_EQ(result.output, expected) << arguments;
  }

  // Both streams are uncompressed, so the recording can be compared with its input exactly.
  static std::string UncompressedAvi() {
    return MakeClip("clip.avi",
                    "-f lavfi -i testsrc=d=2:s=64x48:r=10 -f lavfi -i sine=d=2:r=8000 -ac 2 "
                    "-c:v rawvideo -pix_fmt yuyv422 -c:a pcm_s16le");
  }
};

TEST_F(Clients, AScriptSetsEverythingByNameAndWhatItCommitsIsThereForTheNextProcess) {
  // The refused type 5 (80070057 is E_INVALIDARG) must leave the 2 in place for the commit. The
  // type 4 is put after the commit, so it must end with this process.
  ExpectScript({{"Title=Holiday", "ok"},
                {"OutputType=2", "ok"},
                {"OutputFlags=1", "ok"},
                {"OutputType=5", "80070057"},
                {"AddMarker,Beach,1.5,0", "ok"},
                {"RemoveMarkers", "ok"},
                {"Title", "[Holiday]"},
                {"CommitSettings", "ok"},
                {"OutputType=4", "ok"}});
  // The new process finds the committed type and flags but no title. Resetting changes the live
  // filter only: the type goes to 0, and LoadSettings brings back the stored 2.
  ExpectScript({{"OutputType", "[2]"},
                {"OutputFlags", "[1]"},
                {"Title", "[]"},
                {"ResetToDefaultsEx,0", "ok"},
                {"OutputType", "[0]"},
                {"LoadSettings", "ok"},
                {"OutputType", "[2]"}});
}

TEST_F(Clients, TheSystemsOwnFiltersRecordAnAviThroughTheMultiplexer) {
  const std::string input = UncompressedAvi(), output = ScratchPath("recorded.mp4");
  const ProgramResult result = Run("record.exe", WindowsPath(input) + " " + WindowsPath(output));
  ASSERT_EQ(result.status, 0u) << result.output;

  EXPECT_EQ(ChildTypes(LoadFile(output)), "ftyp moov mdat");
  const std::vector<std::string> pictures = DecodePictures(output);
  // Two seconds at ten pictures a second.
  EXPECT_EQ(pictures.size(), 20u);
  EXPECT_EQ(pictures, DecodePictures(input));
  // A plain truth check keeps a failure from printing all the sound.
  EXPECT_TRUE(DecodeSound(output) == DecodeSound(input));

  std::string chapters;
  for (const ProbeRecord& chapter : Probe(output, "-v error -show_chapters")) {
    chapters += chapter.at("start_time") + " " + chapter.at("tag:title") + ";";
  }
  EXPECT_EQ(chapters, "0.000000 Opening;1.000000 Main part;");
}

TEST_F(Clients, RemuxWritesTheSameSamplesAsOnLinux) {
  // Two B-frames in a row make the decoding order differ from the order of display, so the
  // timestamps of both kinds are put to the test.
  const std::string input = MakeClip("clip.mp4",
                                     "-f lavfi -i testsrc=d=2:s=64x48:r=10 -f lavfi -i sine=d=2 "
                                     "-c:v libx264 -pix_fmt yuv420p -bf 2 -c:a aac");
  // Packets are compared with their times and a hash of their data, without decoding anything.
  const auto samplesOf = [](const std::string& file) {
    return Probe(file, "-v error -show_data_hash md5 -show_packets");
  };
  for (const std::string options : {"--type psp --title Holiday", "--fast-save --chapter 1=Two"}) {
    SCOPED_TRACE(options);
    const std::string native = ScratchPath("linux.mp4"), windows = ScratchPath("windows.mp4");
    // The Linux program runs first with the same options and input, and its file and summary are
    // what the Windows one is measured by.
    const CommandResult yardstick =
        RunCommand(NATIVE_REMUX " " + options + " " + input + " -o " + native);
    ASSERT_EQ(yardstick.status, 0) << yardstick.errors;
    const ProgramResult result =
        Run("remux.exe", options + " " + WindowsPath(input) + " -o " + WindowsPath(windows));
    ASSERT_EQ(result.status, 0u) << result.output;

    const std::vector<ProbeRecord> samples = samplesOf(windows);
    // Keeps two empty lists from passing as equal. There are 20 pictures and about 87 packets of
    // sound, from 2 s at 44100 Hz with 1024 samples each.
    EXPECT_GT(samples.size(), 100u);
    EXPECT_EQ(samples, samplesOf(native));
    // Both read the file back for their summary: its tracks, its length and its bytes.
    const auto figures = [](const std::string& text) { return text.substr(text.rfind(": ")); };
    // Only the text from the last ": " on is compared, since the two output files have different
    // names. A summary without it makes substr throw.
    EXPECT_EQ(figures(result.output), figures(yardstick.errors));
  }
}

}  // namespace

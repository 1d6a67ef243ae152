// remux as a command: its options, its exit status, and what it leaves on the disk.

#include <algorithm>

#include "examples/remux/run_remux.h"
#include "support/box_finder.h"

namespace {

// A directory with the file "old.mp4" in it, in which commands run.
class RemuxCommand : public testing::Test {
 protected:
  // Runs before each test, so no test sees the files of another. The directory's name is already
  // set here, as members are initialised ahead of the constructor's body.
  RemuxCommand() { OutputOf("mkdir " + m_directory + " && cp " + kClip + " " + Path("old.mp4")); }

  std::string Path(const std::string& name) const { return m_directory + "/" + name; }
  // Commands can name files relative to the directory, and messages then repeat those short names.
  CommandResult Run(const std::string& command) const {
    return RunCommand("cd " + m_directory + " && " + command);
  }

  // A refusal must give one line of explanation and leave no trace: no new file in the directory,
  // the old one the same byte for byte, and no temporary files.
  void ExpectRefused(const std::string& command, int status, const std::string& reason) const {
    const CommandResult result = Run(command);
    EXPECT_EQ(result.status, status) << command;
    EXPECT_EQ(std::ranges::count(result.errors, '\n'), 1) << result.errors;
    EXPECT_NE(result.errors.find(reason), std::string::npos) << result.errors;
    EXPECT_EQ(Run("ls").output, "old.mp4\n") << command;
    EXPECT_EQ(LoadFile(Path("old.mp4")), LoadFile(kClip)) << command;
    EXPECT_TRUE(TemporaryFiles().empty());
  }

 private:
  const std::string m_directory = ScratchPath("directory");
};

TEST_F(RemuxCommand, HandsItsOptionsToTheFilter) {
  const std::pair<const char*, const char*> brands[] = {
      {"mp4", "mp42"}, {"psp", "MSNV"}, {"ipod", "M4V "}, {"3gp", "3gp"}};
  for (const auto& [type, brand] : brands) {
    const Bytes file = LoadFile(Remux(kClip + " --type " + type));
    // The payload of 'ftyp' begins with the major brand, so a match among the compatible brands
    // further on does not count.
    EXPECT_TRUE(ToText(FindPayload(file, "ftyp")).starts_with(brand))
        << ToText(FindPayload(file, "ftyp"));
  }
  // The chapters are given out of order and must come out sorted by time. The title "x=ÿ" shows
  // that only the first '=' separates the seconds from the text.
  const std::string output =
      Remux("--type psp --title Süß --chapter 2.5='x=ÿ' --chapter 0=One " + kClip);
  EXPECT_EQ(ProbeValues(output, "chapter=start_time:chapter_tags=title"),
            "0.000000 One 2.500000 x=ÿ ");
  EXPECT_FALSE(ToText(LoadFile(output)).find(ToText(Hex("0053 00FC 00DF"))) == std::string::npos);
  EXPECT_EQ(DecodePictures(output), DecodePictures(kClip));
  EXPECT_TRUE(OutputOf(kRemux + "--help").starts_with("Usage: remux "));
}

TEST_F(RemuxCommand, ExitsWithTwoForABadCommandLine) {
  // A complete command line by itself, so that what a case appends is the one thing wrong with it.
  const std::string valid = kClip + " -o old.mp4 ";
  const std::pair<std::string, const char*> cases[] = {
      {"", "no input"},
      {kClip, "no output"},
      {valid + "-o other.mp4", "only one output"},
      {valid + "--fast", "no option '--fast'"},
      {valid + "--type avi", "no type 'avi'"},
      {valid + "--title", "--title needs a value"},
      {valid + "--chapter 12", "SECONDS=TEXT"},
      {valid + "--chapter -1=a", "SECONDS=TEXT"},
      {valid + "--chapter nan=a", "SECONDS=TEXT"},
      {valid + "--chapter 1e300=a", "too late"},
  };
  for (const auto& [arguments, reason] : cases) ExpectRefused(kRemux + arguments, 2, reason);
}

TEST_F(RemuxCommand, LeavesTheOldOutputAloneWhenAnInputIsBad) {
  const Bytes clip = LoadFile(Remux(kClip));
  const auto cutAt = [&](size_t size) {
    // All the cut files are written while the table below is built, before any command runs.
    // ScratchPath must therefore answer a new path each time, though the name is the same.
    const std::string path = ScratchPath("cut.mp4");
    SaveFile(path, ByteView(clip).first(size));
    return path;
  };
  const std::pair<std::string, const char*> cases[] = {
      {"missing.mp4", "cannot read missing.mp4: there is no such file"},
      {".", "it is a directory"},
      {cutAt(0), "it is empty"},
      {cutAt(1000), "it is damaged"},
      {cutAt(clip.size() - 1), "cut.mp4: it is cut short"},
      {MakeClip("nothing.mp4", "-i " + kClip + " -t 0 -movflags empty_moov"),
       "it holds no samples"},
      {"./old.mp4", "it is also an input"},
  };
  // A good clip comes first, so the bad input is met when there is already something to write. The
  // case "./old.mp4" spells the output's name differently, so comparing names as text would miss
  // it.
  for (const auto& [input, reason] : cases)
    ExpectRefused(kRemux + kClip + " " + input + " -o old.mp4", 1, reason);
}

TEST_F(RemuxCommand, LeavesNothingBehindWhenAWriteFails) {
  const std::string remux = kRemux + kClip;
  // Going beyond the limit raises SIGXFSZ, which by default kills a process. The status 1 and the
  // message require that remux survives it and sees the write fail.
  const std::string limited = "ulimit -f 20; " + remux;
  // The limit does not apply to /dev/null, so in the third case the write that fails is one to a
  // regular file on the way there.
  const std::pair<std::string, const char*> cases[] = {
      {limited + " -o old.mp4", "cannot write old.mp4: the disk is full"},
      {limited + " --fast-save -o new.mp4", "cannot write new.mp4: the disk is full"},
      {limited + " -o - >/dev/null", "the disk is full"},
      {remux + " -o - >/dev/full", "cannot write the standard output: the disk is full"},
      {remux + " -o missing/new.mp4", "cannot write missing/new.mp4"},
      {remux + " -o .", "it is a directory"},
  };
  for (const auto& [command, reason] : cases) ExpectRefused(command, 1, reason);
}

TEST_F(RemuxCommand, WritesThroughLinksAndIntoPipes) {
  const std::string remux = kRemux + kClip;
  // A reader must have the pipe open before a writer can go on, hence cat in the background. The
  // timeout ends it if nobody ever writes, and wait lets it finish piped.mp4 before that is
  // checked.
  const CommandResult result =
      Run("chmod 600 old.mp4 && ln -s old.mp4 link && mkfifo pipe && " + remux +
          " --fast-save -o link && " + "{ timeout 20 cat pipe >piped.mp4 & } && " + remux +
          " -o pipe && wait && stat -c %F link pipe && stat -c %a old.mp4");
  // Link and pipe are still what they were, and the link's target has kept its permissions.
  EXPECT_EQ(result.output, "symbolic link\nfifo\n600\n") << result.errors;
  EXPECT_EQ(ChildTypes(LoadFile(Path("old.mp4"))), "ftyp mdat uuid moov");
  EXPECT_EQ(DecodePictures(Path("piped.mp4")), DecodePictures(kClip));
}

TEST_F(RemuxCommand, EndsEarlyWithAPlayableFileOnCtrlC) {
  // The notes on skipped tracks are more than a pipe holds, so the program cannot get to streaming
  // before the signal has come.
  std::string inputs;
  // Extra slashes in front of an absolute path do not change it, but make each note over 1000
  // bytes long. At that length 66 notes exceed the 65536 bytes that a Linux pipe holds by default.
  for (int i = 0; i < 80; ++i) inputs += std::string(1000, '/') + kClip + " ";
  const std::vector<std::string> pictures = DecodePictures(kClip);
  for (const char* output : {"-o new.mp4", "--fast-save -o new.mp4", "-o - >new.mp4"}) {
    // The first line shows that remux is running, and then the signal is sent. Only tail drains
    // the pipe and lets remux go on, and wait answers with the status of remux.
    const CommandResult result = Run("rm -f notes; mkfifo notes; " + kRemux + inputs + output +
                                     " 2>notes &\n"
                                     "{ read first; kill -INT $!; tail -n 1; } <notes; wait $!");
    // 128 and the number of SIGINT, 2, as shells report it.
    EXPECT_EQ(result.status, 130) << output;
    EXPECT_TRUE(result.output.starts_with("remux: ended early")) << result.output;
    // Exactly one picture, the clip's first, must be decodable in each layout.
    EXPECT_EQ(DecodePictures(Path("new.mp4")), std::vector{pictures[0]}) << output;
  }
}

}  // namespace

// ffmpeg, ffprobe and their kin: they make the clips that tests feed in, and read what comes out.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/test_bytes.h"

struct CommandResult {
  int status;
  std::string output;
  std::string errors;
};

// Runs a shell command on the Linux machine.
CommandResult RunCommand(const std::string& command);

// The output of a command; throws unless it succeeds without a word on its error stream.
std::string OutputOf(const std::string& command);

// Runs `ffmpeg <arguments> <file>` for a scratch file that ends in `name`, and answers its path.
// The same request answers the same file again.
std::string MakeClip(const std::string& name, const std::string& arguments);

// One record of ffprobe's: its fields by name.
using ProbeRecord = std::map<std::string, std::string>;

// The records of `ffprobe <arguments> <file>`, such as "-show_streams". A warning throws.
std::vector<ProbeRecord> Probe(const std::string& file, const std::string& arguments);

struct Packet {
  int64_t pts, dts, duration;  // in the stream's timescale
  int64_t position;
  bool sync;
  Bytes data;
};

// The packets of one stream ("v:0", "1") of an ISO file, in file order. `options` go to ffprobe.
std::vector<Packet> ProbePackets(const std::string& file, const std::string& stream,
                                 const std::string& options = "");

// The picture type of each packet of the first video stream, in file order, such as "IPBB".
std::string ProbePictureTypes(const std::string& file);

// A checksum for each picture of a video stream, in display order. A warning throws.
std::vector<std::string> DecodePictures(const std::string& file, const std::string& stream = "v:0",
                                        const std::string& options = "");

// The sound of an audio stream as 16-bit PCM. A warning throws.
Bytes DecodeSound(const std::string& file, const std::string& stream = "a:0",
                  const std::string& options = "");

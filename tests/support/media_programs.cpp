/*
 * Runs ffmpeg and ffprobe as shell commands and turns their text into clips, records, packets and
 * checksums. RunCommand is the base: it passes script, output, errors and exit status through
 * scratch files. OutputOf adds the rule that a word on the error stream is a failure, and the
 * probing and decoding functions build on it, so a mere warning about a file throws. Arguments are
 * pasted into the command unquoted, so the shell interprets them.
 */
#include "support/media_programs.h"

#include <sstream>

#include "common/byte_cursor.h"
#include "support/host.h"
#include "support/scratch.h"

namespace {

// An empty last piece is dropped: "a\nb\n" gives two pieces, and an empty text gives none.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  std::istringstream stream(text);
  for (std::string piece; std::getline(stream, piece, separator);) pieces.push_back(piece);
  return pieces;
}

std::string Decode(const std::string& file, const std::string& stream, const std::string& options,
                   const std::string& format) {
  // `options` stand before -i and so apply to the input. Without -guess_layout_max 0, ffmpeg would
  // warn when it guesses a channel layout, and OutputOf would throw.
  return OutputOf("ffmpeg -nostdin -v warning -guess_layout_max 0 -threads 1 " + options + " -i " +
                  file + " -map 0:" + stream + " " + format + " -");
}

// A missing value becomes 0 and can't be told from a real 0 afterwards.
int64_t Number(const std::string& text) { return text == "N/A" ? 0 : std::stoll(text); }

}  // namespace

CommandResult RunCommand(const std::string& command) {
  const std::string base = ScratchPath("command");
  // The parentheses make a subshell, so an `exit` in the command still lets the status be written.
  // The script itself ends with echo, so a failing command is reported through the status file and
  // not by RunHostScript.
  SaveFile(base + ".sh", BytesOfText("(" + command + "\n) </dev/null >" + base + ".out 2>" + base +
                                     ".err\necho $? >" + base + ".status\n"));
  RunHostScript(base + ".sh");
  return {std::stoi(ToText(LoadFile(base + ".status"))), ToText(LoadFile(base + ".out")),
          ToText(LoadFile(base + ".err"))};
}

std::string OutputOf(const std::string& command) {
  CommandResult result = RunCommand(command);
  if (result.status != 0 || !result.errors.empty()) {
    throw std::runtime_error(command + "\nexit status " + std::to_string(result.status) + "\n" +
                             result.errors);
  }
  // A member of a local is not moved by a plain return, so the move is spelled out.
  return std::move(result.output);
}

std::string MakeClip(const std::string& name, const std::string& arguments) {
  static std::map<std::string, std::string> clips;
  const std::string request = arguments + " " + name;
  if (!clips.contains(request)) {
    const std::string path = ScratchPath(name);
    OutputOf("ffmpeg -nostdin -v error " + arguments + " " + path);
    // Stored only after ffmpeg has succeeded, so a failed request is tried again next time.
    clips[request] = path;
  }
  return clips[request];
}

std::vector<ProbeRecord> Probe(const std::string& file, const std::string& arguments) {
  std::vector<ProbeRecord> records;
  const std::string output =
      OutputOf("ffprobe -v warning -of compact=print_section=0 " + arguments + " " + file);
  for (const std::string& line : Split(output, '\n')) {
    ProbeRecord record;
    for (const std::string& field : Split(line, '|')) {
      // The first equals sign divides name and value, so a value may contain further ones.
      const size_t equals = field.find('=');
      if (equals != std::string::npos) record[field.substr(0, equals)] = field.substr(equals + 1);
    }
    if (!record.empty()) records.push_back(std::move(record));
  }
  return records;
}

std::vector<Packet> ProbePackets(const std::string& file, const std::string& stream,
                                 const std::string& options) {
  // ffprobe supplies only position and size; the data is cut from the file itself, so each packet
  // must lie there in one piece.
  const Bytes contents = LoadFile(file);
  std::vector<Packet> packets;
  for (const ProbeRecord& record :
       Probe(file, options + " -select_streams " + stream +
                       " -show_entries packet=pts,dts,duration,size,pos,flags")) {
    if (!record.contains("pos")) continue;  // a packet's side data
    ByteCursor cursor(contents);
    cursor.Skip(Number(record.at("pos")));
    packets.push_back({Number(record.at("pts")), Number(record.at("dts")),
                       Number(record.at("duration")), Number(record.at("pos")),
                       record.at("flags").starts_with('K'),
                       ToBytes(cursor.ReadBytes(Number(record.at("size"))))});
  }
  return packets;
}

std::string ProbePictureTypes(const std::string& file) {
  // Frames arrive in display order, and the map sorts them by position in the file. I, B, P at
  // positions 100, 300 and 200 give "IPB".
  std::map<int64_t, std::string> typeAt;
  for (const ProbeRecord& record :
       Probe(file, "-select_streams v:0 -show_entries frame=pkt_pos,pict_type")) {
    if (record.contains("pkt_pos")) typeAt[Number(record.at("pkt_pos"))] = record.at("pict_type");
  }
  std::string types;
  for (const auto& [position, type] : typeAt) types += type;
  return types;
}

std::vector<std::string> DecodePictures(const std::string& file, const std::string& stream,
                                        const std::string& options) {
  std::vector<std::string> checksums;
  // Passthrough neither repeats nor drops pictures to even out the frame rate, so there is one
  // line for each decoded picture.
  const std::string format = "-fps_mode passthrough -enc_time_base -1 -f framemd5";
  for (const std::string& line : Split(Decode(file, stream, options, format), '\n')) {
    // Lines with '#' are headers. The others hold stream, dts, pts, duration, size and checksum,
    // so the checksum is piece 5.
    if (!line.starts_with('#')) checksums.push_back(Split(line, ',').at(5));
  }
  return checksums;
}

Bytes DecodeSound(const std::string& file, const std::string& stream, const std::string& options) {
  return ToBytes(BytesOfText(Decode(file, stream, options, "-f s16le")));
}

/*
 * Walks the box structure of an MP4 file held in memory. Find splits a path into steps, FindChild
 * picks one box for each step, and Children parses a single level, checking sizes as it goes.
 * Results are views into the caller's bytes, which must outlive them. ReplaceBox overwrites those
 * bytes in place and never resizes them, so offsets stored elsewhere in the file stay right.
 */
#include "support/box_finder.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "common/byte_cursor.h"

namespace {

struct FoundBox {
  std::string type;
  ByteView whole;
  ByteView payload;
  // Set for children of 'stsd', whose types are codec names and so do not tell how long their
  // fields are.
  bool isSampleEntry = false;
};

// The bytes of a box's own fields, which lie in front of its children.
size_t FieldsSize(const FoundBox& box) {
  static const std::map<std::string, size_t> kSizes = {{"SAMR", 28}, {"dref", 8},  {"mp4a", 28},
                                                       {"raw ", 28}, {"samr", 28}, {"sowt", 28},
                                                       {"stsd", 8},  {"text", 51}, {"tx3g", 38}};
  constexpr size_t kVisualEntrySize = 78;
  // The table wins over the flag, so a sample entry that it does not list is taken for a visual
  // one. A new kind of sound or text entry must be added there before paths can lead through it.
  if (kSizes.contains(box.type)) return kSizes.at(box.type);
  return box.isSampleEntry ? kVisualEntrySize : 0;
}

std::vector<FoundBox> Children(const FoundBox& parent) {
  std::vector<FoundBox> children;
  ByteCursor cursor(parent.payload);
  cursor.Skip(FieldsSize(parent));
  while (!cursor.AtEnd()) {
    // A second cursor reads the header, so that the first still stands at the start of the box and
    // can take it whole.
    ByteCursor header(cursor.Rest());
    uint64_t size = header.ReadU32();
    const std::string type = ToText(header.ReadBytes(4));
    if (size == 1) size = header.ReadU64();
    // The header is 8 bytes, or 16 with a 64-bit size. Demanding at least that much guarantees
    // that the loop moves on; it also rejects size 0, which the format allows for a box that runs
    // to the end of the file.
    if (!header.Ok() || size < header.Position() || size > cursor.Remaining()) {
      throw std::runtime_error("'" + type + "' does not fit into '" + parent.type + "'");
    }
    const ByteView whole = cursor.ReadBytes(size);
    children.push_back({type, whole, whole.subspan(header.Position()), parent.type == "stsd"});
  }
  return children;
}

FoundBox FindChild(const FoundBox& parent, const std::string& step) {
  // For "trak[1]" the text from position 5 is "1]", and stoi stops at the bracket.
  int index = step.size() > 4 ? std::stoi(step.substr(5)) : 0;
  for (const FoundBox& child : Children(parent)) {
    // The index goes down only on a matching type: for "trak[1]" the first 'trak' finds 1 and is
    // passed over, the second finds 0 and is returned.
    if (step.starts_with(child.type) && index-- == 0) return child;
  }
  throw std::runtime_error("no '" + step + "' in '" + parent.type + "'");
}

FoundBox Find(ByteView file, std::string_view path) {
  FoundBox box = {"file", file, file};
  while (!path.empty()) {
    const std::string step(path.substr(0, path.find('/')));
    box = FindChild(box, step);
    // Takes the slash along with the step; the last step has none, hence the minimum.
    path.remove_prefix(std::min(step.size() + 1, path.size()));
  }
  return box;
}

}  // namespace

ByteView FindBox(ByteView file, std::string_view path) { return Find(file, path).whole; }

ByteView FindPayload(ByteView file, std::string_view path) { return Find(file, path).payload; }

std::vector<uint32_t> BoxWords(ByteView file, std::string_view path) {
  std::vector<uint32_t> words;
  ByteCursor cursor(FindPayload(file, path));
  while (cursor.Remaining() >= 4) words.push_back(cursor.ReadU32());
  return words;
}

std::string ChildTypes(ByteView file, std::string_view path) {
  std::string types;
  for (const FoundBox& child : Children(Find(file, path))) {
    types += (types.empty() ? "" : " ") + child.type;
  }
  return types;
}

void ReplaceBox(Bytes* file, std::string_view path, ByteView boxes) {
  const ByteView place = FindBox(*file, path);
  // The inner minimum keeps the unsigned subtraction from wrapping when `boxes` is too large,
  // which the next line then reports.
  const size_t room = place.size() - std::min(boxes.size(), place.size());
  // A 'free' box needs 8 bytes for its header. Replacing 100 bytes by 60 leaves a box of 40, but
  // replacing them by 95 leaves 5 and throws.
  if (boxes.size() > place.size() || (room > 0 && room < 8) || room > UINT32_MAX) {
    throw std::runtime_error("what replaces '" + std::string(path) + "' does not fit");
  }
  // The view is read-only, so its offset is turned into a writable iterator.
  const auto at = file->begin() + (place.data() - file->data());
  const auto freeBox = std::copy(boxes.begin(), boxes.end(), at);
  if (room == 0) return;
  const Bytes header = Join({BigEndian<4>(room), BytesOfText("free")});
  std::fill(std::copy(header.begin(), header.end(), freeBox), freeBox + room, 0);
}

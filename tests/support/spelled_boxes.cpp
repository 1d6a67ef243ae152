/*
 * Turns a spelled tree of boxes into bytes in one pass, and bytes back into hex digits. Boxes
 * leaves the text between marks to Hex and handles the marks itself.
 */
#include "support/spelled_boxes.h"

#include <algorithm>
#include <charconv>

namespace {

void Append(Bytes* bytes, ByteView more) { bytes->insert(bytes->end(), more.begin(), more.end()); }

int64_t TakeNumber(std::string_view* spelling) {
  int64_t number = 0;
  const char* end = std::from_chars(spelling->begin(), spelling->end(), number).ptr;
  spelling->remove_prefix(end - spelling->begin());
  return number;
}

}  // namespace

Bytes Boxes(std::string_view spelling) {
  Bytes bytes;
  std::vector<size_t> openBoxes;
  for (;;) {
    const size_t mark = spelling.find_first_of("[]#*");
    Append(&bytes, Hex(spelling.substr(0, mark)));
    if (mark == std::string_view::npos) return bytes;
    const char kind = spelling[mark];
    spelling.remove_prefix(mark + 1);
    if (kind == '#') {
      Append(&bytes, BigEndian<4>(TakeNumber(&spelling)));
    } else if (kind == '*') {
      bytes.resize(bytes.size() + TakeNumber(&spelling));
    } else if (kind == '[') {
      // The size is not known until the closing bracket, so zeros hold its place. An offset is
      // kept, not a pointer, because the vector may reallocate.
      openBoxes.push_back(bytes.size());
      Append(&bytes, Join({BigEndian<4>(0), BytesOfText(spelling.substr(0, 4))}));
      spelling.remove_prefix(4);
    } else {
      // The size includes its own field and the type: [free #1] gets 4 + 4 + 4 = 12.
      std::ranges::copy(BigEndian<4>(bytes.size() - openBoxes.back()), &bytes[openBoxes.back()]);
      openBoxes.pop_back();
    }
  }
}

std::string Spelled(ByteView bytes) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  // Without the space, 0A after #1 would be read as #10.
  std::string spelling = " ";
  for (const uint8_t byte : bytes) spelling += {kDigits[byte >> 4], kDigits[byte & 15]};
  return spelling + " ";
}

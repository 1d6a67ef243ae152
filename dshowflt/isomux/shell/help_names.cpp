#include "isomux/shell/help_names.h"

#include <algorithm>
#include <cstring>

#include "platform/format_text.h"

namespace {

// Copies a text but for the pieces that `skip` finds: it answers how many characters to leave out
// at the start of the rest.
template <class Skip>
int CopySkipping(const char* source, std::span<char> out, Skip skip) {
  if (!source || out.empty()) return -1;
  size_t length = 0;
  for (std::string_view rest = source; !rest.empty() && length + 1 < out.size();) {
    const size_t skipped = skip(rest);
    if (skipped == 0) out[length++] = rest.front();
    rest.remove_prefix(std::max<size_t>(skipped, 1));
  }
  out[length] = 0;
  return 0;
}

}  // namespace

int RemoveChar(const char* source, char character, std::span<char> out) {
  return CopySkipping(source, out, [=](std::string_view rest) { return rest[0] == character; });
}

int RemoveInvalidNameChars(const char* source, std::span<char> out) {
  return CopySkipping(source, out, [](std::string_view rest) {
    return std::strchr("\\/:*?\"<>|()-", rest[0]) != nullptr;
  });
}

int ReplaceMFMarker(const char* source, std::span<char> out) {
  return CopySkipping(source, out,
                      [](std::string_view rest) { return rest.starts_with(" MF ") ? 3 : 0; });
}

void ReplaceCharInPlace(char* text, char from, char to) {
  std::replace(text, text + std::strlen(text), from, to);
}

void CleanTopicName(char* name) {
  if (char* end = std::strchr(name, '(')) {
    while (end > name && end[-1] == ' ') --end;
    *end = 0;
  }
  for (const char separator : {' ', '/', '.'}) ReplaceCharInPlace(name, separator, '-');
  ReplaceCharInPlace(name, '[', '(');
  ReplaceCharInPlace(name, ']', ')');
}

int MakeTopicFileName(const char* name, std::span<char> out, bool userInterface) {
  if (!name || std::strlen(name) > kMaxHelpNameLength) return -1;
  HelpName topic;
  RemoveChar(name, ' ', topic);
  RemoveInvalidNameChars(topic, topic);
  FormatText(out, "%s%s.htm", topic, userInterface ? "_UI" : "");
  return 0;
}

int CountFields(const char* text, char separator, int* count) {
  if (!text || !count) return -1;
  const std::string_view list = text;
  *count = static_cast<int>(1 + std::ranges::count(list, separator) - list.ends_with(separator));
  return 0;
}

int GetField(const char* text, int index, char separator, std::span<char> out) {
  if (!text || out.empty() || index < 0) return -1;
  std::string_view rest = text;
  for (; index > 0; --index) {
    const size_t end = rest.find(separator);
    if (end == rest.npos) return -2;
    rest.remove_prefix(end + 1);
  }
  const size_t length = std::min({rest.find(separator), rest.size(), out.size() - 1});
  std::memmove(out.data(), rest.data(), length);
  out[length] = 0;
  return 0;
}

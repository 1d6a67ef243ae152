/*
 * Converts between UTF-8 and UTF-16 one character at a time. Convert runs the same loop for both
 * directions: the TakeCharacter overload for the source type takes a code point off the text, and
 * the Encode overload for the target type turns it into units. TakeCharacter needs a text that is
 * not empty, which the loop sees to.
 */
#include "platform/platform.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

char32_t TakeCharacter(std::string_view& text) {
  const auto lead = static_cast<uint8_t>(text.front());
  text.remove_prefix(1);
  if (lead < 0x80) return lead;
  // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 lie past U+10FFFF.
  if (lead < 0xC2 || lead > 0xF4) return kReplacement;
  const int following = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
  char32_t c = lead & (0x3F >> following);
  for (int i = 0; i < following; ++i) {
    // The byte that breaks the sequence is left in the text, so that it can start the next
    // character.
    if (text.empty() || (text.front() & 0xC0) != 0x80) return kReplacement;
    // For E2 82 AC, c goes from 2 to 0x82 and then to 0x20AC.
    c = c << 6 | (text.front() & 0x3F);
    text.remove_prefix(1);
  }
  constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  const bool valid = c >= kSmallest[following] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
  return valid ? c : kReplacement;
}

char32_t TakeCharacter(WideStringView& text) {
  const WCHAR first = text.front();
  text.remove_prefix(1);
  if (!IS_HIGH_SURROGATE(first)) return IS_LOW_SURROGATE(first) ? kReplacement : first;
  if (text.empty() || !IS_LOW_SURROGATE(text.front())) return kReplacement;
  const WCHAR second = text.front();
  text.remove_prefix(1);
  // D83D DE00 gives 0x10000 + (0x3D << 10 | 0x200) = 0x1F600.
  return 0x10000 + ((first & 0x3FF) << 10 | (second & 0x3FF));
}

int Encode(char32_t c, char (&units)[4]) {
  const int following = c < 0x80 ? 0 : c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
  constexpr uint8_t kLead[] = {0x00, 0xC0, 0xE0, 0xF0};
  // Filled from the last byte back, so that c is left with just the bits of the lead byte.
  for (int i = following; i > 0; --i, c >>= 6) units[i] = static_cast<char>(0x80 | (c & 0x3F));
  units[0] = static_cast<char>(kLead[following] | c);
  return following + 1;
}

int Encode(char32_t c, WCHAR (&units)[4]) {
  if (c < 0x10000) {
    units[0] = c;
    return 1;
  }
  units[0] = 0xD800 | (c - 0x10000) >> 10;
  units[1] = 0xDC00 | (c & 0x3FF);
  return 2;
}

// A negative length includes the terminator; a capacity of 0 asks for the size only.
template <class From, class To>
int Convert(const From* text, int length, To* out, int capacity) {
  if (!text || length == 0 || capacity < 0 || (capacity > 0 && !out)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::basic_string_view<From> rest(text,
                                    length < 0 ? std::char_traits<From>::length(text) + 1 : length);
  const int limit = capacity > 0 ? capacity : INT32_MAX;
  int produced = 0;
  while (!rest.empty()) {
    To units[4];
    const int count = Encode(TakeCharacter(rest), units);
    // A character is written whole or not at all. Those before it stay in the output although the
    // result is 0.
    if (count > limit - produced) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return 0;
    }
    if (capacity > 0) std::char_traits<To>::copy(out + produced, units, count);
    produced += count;
  }
  return produced;
}

}  // namespace

int MultiByteToWideChar(UINT /*codePage*/, DWORD /*flags*/, const char* text, int length,
                        WCHAR* out, int capacity) {
  return Convert(text, length, out, capacity);
}

int WideCharToMultiByte(UINT /*codePage*/, DWORD /*flags*/, const WCHAR* text, int length,
                        char* out, int capacity, const char* /*defaultCharacter*/,
                        BOOL* /*usedDefault*/) {
  return Convert(text, length, out, capacity);
}

/*
 * Walks a format once, copying plain characters and parsing each conversion into a small record.
 * Numbers are handed to snprintf through a rebuilt format, while strings and characters are padded
 * and converted here. A running length grows by the full size of each piece, whether or not it
 * fits, and bytes are stored only while there is room. Arguments have to be taken in the order of
 * the format: width, precision, then value.
 */
#include "platform/format_text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace {

// One conversion of a format, from behind its '%' to its type letter.
struct Conversion {
  // Holds at most seven flags; the last byte stays 0 so that the array can be used as a string.
  char flags[8] = {};
  int width = 0;
  // -1 means that none was given. snprintf ignores a negative precision, and PutString's cast
  // turns it into a limit that no string reaches.
  int precision = -1;
  size_t integerSize = 4;
  bool wide = false;
  char type = 0;
};

class Formatter {
 public:
  Formatter(std::span<char> out, const char* format, va_list arguments)
      : m_out(out), m_format(format) {
    // A copy, so that the caller's list is not advanced.
    va_copy(m_arguments, arguments);
  }
  ~Formatter() { va_end(m_arguments); }

  size_t Run() {
    while (*m_format) {
      if (Take("%")) {
        Put(TakeConversion());
      } else {
        Put(*m_format++);
      }
    }
    // Text that was cut ends in the last byte: 12 characters in a buffer of 8 put the terminator
    // at index 7.
    if (!m_out.empty()) m_out[std::min(m_length, m_out.size() - 1)] = '\0';
    return m_length;
  }

 private:
  bool Take(std::string_view text) {
    if (std::strncmp(m_format, text.data(), text.size()) != 0) return false;
    m_format += text.size();
    return true;
  }

  int TakeNumber() {
    if (Take("*")) return va_arg(m_arguments, int);
    // No digits give 0, so "%.s" prints nothing, as in printf.
    int number = 0;
    while (*m_format >= '0' && *m_format <= '9') number = number * 10 + (*m_format++ - '0');
    return number;
  }

  Conversion TakeConversion() {
    Conversion c;
    for (size_t i = 0; i + 1 < sizeof c.flags && *m_format && std::strchr("-+ #0", *m_format);
         ++i) {
      c.flags[i] = *m_format++;
    }
    c.width = TakeNumber();
    if (Take(".")) c.precision = TakeNumber();
    // Longer prefixes go first: were "I" tried before "I64", the "6" would be taken for the type.
    if (Take("I64") || Take("ll")) {
      c.integerSize = 8;
    } else if (Take("I") || Take("z")) {
      c.integerSize = sizeof(size_t);
    } else if (!Take("h")) {
      // An "l" widens strings only; %ld still reads 32 bits.
      c.wide = Take("l");
    }
    // A format that ends inside a conversion leaves the type 0, which prints nothing.
    if (*m_format) c.type = *m_format++;
    return c;
  }

  void Put(char c) {
    if (m_length < m_out.size()) m_out[m_length] = c;
    ++m_length;
  }

  void Put(const Conversion& c) {
    const bool is64 = c.integerSize == 8;
    switch (c.type) {
      case 'd':
      case 'i':
        return PutNumber(c, "ll", is64 ? va_arg(m_arguments, long long) : va_arg(m_arguments, int));
      case 'u':
      case 'o':
      case 'x':
      case 'X':
        // The unsigned read widens with zeros, so %x of -1 prints ffffffff and not sixteen digits.
        return PutNumber(
            c, "ll",
            is64 ? va_arg(m_arguments, unsigned long long) : va_arg(m_arguments, unsigned));
      case 'e':
      case 'f':
      case 'g':
        return PutNumber(c, "", va_arg(m_arguments, double));
      case 'p':
        return PutNumber({.precision = 2 * sizeof(void*), .type = 'X'}, "ll",
                         0ull + reinterpret_cast<uintptr_t>(va_arg(m_arguments, void*)));
      case 'c': {
        const char character = static_cast<char>(va_arg(m_arguments, int));
        return PutPadded(c, std::string_view(&character, 1));
      }
      case 's':
      case 'S':
        return c.wide || c.type == 'S' ? PutString<WCHAR>(c) : PutString<char>(c);
      case '%':
        return Put('%');
      default:
        return;
    }
  }

  template <class Number>
  void PutNumber(const Conversion& c, const char* size, Number number) {
    char format[24];
    // "%-8.3d" becomes "%-*.*lld", with 8 and 3 passed as arguments.
    std::snprintf(format, sizeof format, "%%%s*.*%s%c", c.flags, size, c.type);
    // Once the buffer is full the room is empty, and snprintf only measures.
    const std::span<char> room = m_out.subspan(std::min(m_length, m_out.size()));
    m_length += std::snprintf(room.data(), room.size(), format, c.width, c.precision, number);
  }

  template <class Char>
  void PutString(const Conversion& c) {
    const Char* text = va_arg(m_arguments, const Char*);
    if (!text) return PutPadded(c, std::string_view("(null)"));
    // The limit is tested before the character is read, so text with a precision needs no
    // terminator.
    size_t length = 0;
    while (length < static_cast<size_t>(c.precision) && text[length]) ++length;
    PutPadded(c, std::basic_string_view<Char>(text, length));
  }

  template <class Char>
  void PutPadded(const Conversion& c, std::basic_string_view<Char> text) {
    const bool left = c.width < 0 || std::strchr(c.flags, '-');
    if (left) PutText(text);
    // Width counts units of the source text, not the bytes that wide text turns into.
    for (size_t i = text.size(); i < static_cast<size_t>(std::abs(c.width)); ++i) Put(' ');
    if (!left) PutText(text);
  }

  void PutText(std::string_view text) {
    for (const char c : text) Put(c);
  }

  void PutText(WideStringView text) {
    while (!text.empty()) {
      // A surrogate pair is converted as one, since neither half is a character alone.
      const int units = text.size() > 1 && IS_HIGH_SURROGATE(text[0]) ? 2 : 1;
      char bytes[8];
      const int count =
          WideCharToMultiByte(CP_ACP, 0, text.data(), units, bytes, sizeof bytes, nullptr, nullptr);
      PutText(std::string_view(bytes, count));
      text.remove_prefix(units);
    }
  }

  std::span<char> m_out;
  const char* m_format;
  va_list m_arguments;
  size_t m_length = 0;
};

}  // namespace

size_t FormatTextV(std::span<char> out, const char* format, va_list arguments) {
  return Formatter(out, format, arguments).Run();
}

size_t FormatText(std::span<char> out, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const size_t length = FormatTextV(out, format, arguments);
  va_end(arguments);
  return length;
}

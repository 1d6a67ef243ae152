// Short texts in fixed room: nothing here allocates, and what does not fit is cut.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "platform/format_text.h"

// Puts a text together piece by piece.
class TextBuilder {
 public:
  explicit TextBuilder(std::span<char> room) : m_room(room) { Add(""); }

  // Answers the whole text so far.
  template <class... Arguments>
  const char* Add(const char* format, Arguments... arguments) {
    m_length += FormatText(m_room.subspan(std::min(m_length, m_room.size())), format, arguments...);
    return Text();
  }

  const char* Text() const { return m_room.empty() ? "" : m_room.data(); }
  bool IsEmpty() const { return m_length == 0; }

 private:
  std::span<char> m_room;
  size_t m_length = 0;
};

// Room for the last few texts of a function that answers a pointer, so that one trace statement can
// use several. Declared thread_local, a text lasts until its own thread has asked for `Depth` more.
template <size_t Depth, size_t SlotSize, class Char = char>
class TextRing {
 public:
  std::span<Char> NextSlot() {
    m_index = (m_index + 1) % Depth;
    return m_slots[m_index];
  }

  template <class... Arguments>
  const char* Format(const char* format, Arguments... arguments) {
    return TextBuilder(NextSlot()).Add(format, arguments...);
  }

 private:
  std::array<std::array<Char, SlotSize>, Depth> m_slots{};
  size_t m_index = 0;
};

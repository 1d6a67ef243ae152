#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "platform/format_text.h"

// Room for the last few texts of a function that answers a pointer, so that one trace statement can
// use several. Declared thread_local, a text lasts until its own thread has asked for `Depth` more.
template <size_t Depth, size_t SlotSize, class Char = char>
class TextRing {
 public:
  std::span<Char> NextSlot() {
    m_index = (m_index + 1) % Depth;
    return m_slots[m_index];
  }

  // A text too long for its slot is cut.
  template <class... Arguments>
  const char* Format(const char* format, Arguments... arguments) {
    const std::span<char> slot = NextSlot();
    FormatText(slot, format, arguments...);
    return slot.data();
  }

 private:
  std::array<std::array<Char, SlotSize>, Depth> m_slots{};
  size_t m_index = 0;
};

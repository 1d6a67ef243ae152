// Tables that give numeric codes their names.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>

struct CodeText {
  uint32_t code;
  const char* text;
};

// What LookupCodeText needs of a table: ascending codes, each of them once.
consteval bool IsSearchable(std::span<const CodeText> table) {
  return std::ranges::adjacent_find(table, std::greater_equal(), &CodeText::code) == table.end();
}

// The record of a code, or null.
constexpr const CodeText* LookupCodeText(uint32_t code, std::span<const CodeText> table) {
  const auto found = std::ranges::lower_bound(table, code, {}, &CodeText::code);
  return found != table.end() && found->code == code ? &*found : nullptr;
}

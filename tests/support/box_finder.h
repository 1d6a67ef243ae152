// Boxes in the bytes of a file, found without the system's own reader.
//
// A path names one box on each level: "moov/trak[1]/mdia/mdhd". An index counts the boxes of that
// type from 0, and is 0 when left out. Paths lead through 'stsd', 'dref' and sample entries too.
// Everything throws when a box on the way is missing or does not fit into its parent.
#pragma once

#include <string>

#include "support/test_bytes.h"

// The whole box, and the box without its size and type. Both are views of `file`.
ByteView FindBox(ByteView file, std::string_view path);
ByteView FindPayload(ByteView file, std::string_view path);

// The payload as 32-bit numbers, the first of which holds the version and flags of a full box.
std::vector<uint32_t> BoxWords(ByteView file, std::string_view path);

// The types of a box's children, or of the top level, such as "ftyp moov mdat".
std::string ChildTypes(ByteView file, std::string_view path = "");

// Puts `boxes` in the place of a box, which keeps its size, so that every other byte of the file
// stays where it was: the room that they leave becomes a 'free' box.
void ReplaceBox(Bytes* file, std::string_view path, ByteView boxes);

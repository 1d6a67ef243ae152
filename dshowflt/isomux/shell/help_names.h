// From a filter's name to the names of its help topics and files, in ANSI text.
//
// An output is always terminated, is cut when it is too small, and may be the source itself. The
// functions that answer an int give 0, or -1 for a null pointer.
#pragma once

#include <span>

#include "platform/platform.h"

inline constexpr size_t kMaxHelpNameLength = 260;
// Room for any name, and for any file name made from one.
using HelpName = char[kMaxHelpNameLength + sizeof "_UI.htm"];

int RemoveChar(const char* source, char character, std::span<char> out);
// Leaves out what file names cannot hold, and parentheses and hyphens.
int RemoveInvalidNameChars(const char* source, std::span<char> out);
// "VORN MF Encoder" becomes "VORN Encoder": a transform shares its topic's name with its filter.
int ReplaceMFMarker(const char* source, std::span<char> out);
void ReplaceCharInPlace(char* text, char from, char to);

// "VORN H.264 [beta] (x64)" becomes "VORN-H-264-(beta)".
void CleanTopicName(char* name);
// "VORN ISO Multiplexer" becomes "VORNISOMultiplexer.htm", or "VORNISOMultiplexer_UI.htm" for the
// topic of its user interface. A name that is too long is -1.
int MakeTopicFileName(const char* name, std::span<char> out, bool userInterface);

// A separator at the very end starts no further field.
int CountFields(const char* text, char separator, int* count);
// -1 also for a negative index; -2 when there are not that many fields.
int GetField(const char* text, int index, char separator, std::span<char> out);

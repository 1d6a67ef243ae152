// Windows Sockets codes in words. See TextRing for how long a text lasts.
#pragma once

#include <cstdint>

// The name of the error in the low 16 bits, with its description where the platform has one.
const char* WinsockErrorName(uint32_t error);

// The FD_ flags of a network event mask.
const char* SocketEventsText(uint32_t events);
